#include "Main.h"

// Placeholder until the update command is built.
QString TFmain::ChooseUpdateFolder() { return {}; }
void TFmain::RunUpdate() {}
