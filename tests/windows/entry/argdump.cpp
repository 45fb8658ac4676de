// Test helper: writes its arguments (without its own name) to the file named by
// KEYHOARDS_ARGDUMP, each followed by a NUL byte, so a test sees exactly what a
// started program receives. The file appears whole (written aside, then renamed).

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[])
{
    const char* target = std::getenv("KEYHOARDS_ARGDUMP");
    if (!target)
        return 2;
    const std::string part = std::string(target) + ".part";
    std::FILE* out = std::fopen(part.c_str(), "wb");
    if (!out)
        return 3;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::fwrite(arg.data(), 1, arg.size() + 1, out);   // with its NUL
    }
    if (std::fclose(out) != 0)
        return 4;
    return std::rename(part.c_str(), target) == 0 ? 0 : 5;
}
