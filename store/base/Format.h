#pragma once
// The one formatting routine for message templates and the user's parameter
// templates: "%s" takes the next text argument, "%%" gives one percent sign,
// with argument index, "-", width and precision as the toolkit's routine does.

#include <string>
#include <string_view>
#include <vector>

// Fills template with text arguments. Raises ConvertError
// "Kein Argument für Format '<directive>'" when a directive has no argument and
// "Format '<directive>' ungültig oder nicht kompatibel mit Argument" for a type
// letter other than s or a width or precision above 4096. A percent sign or
// unfinished directive at the very end ends the result without error.
std::string Format(std::string_view tmpl, const std::vector<std::string>& args);
