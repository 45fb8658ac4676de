// Stands in for the updater in tests: writes the arguments it was started with,
// one per line, to "arguments.txt" beside its own program file. The file
// appears at once and complete (written aside, then renamed), so a test may
// read it as soon as it exists.

#include <filesystem>
#include <fstream>

int main(int argc, char* argv[])
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    const fs::path folder = error ? fs::absolute(argv[0]).parent_path() : self.parent_path();
    const fs::path part = folder / "arguments.part";
    {
        std::ofstream out(part, std::ios::binary);
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
        if (!out)
            return 1;
    }
    fs::rename(part, folder / "arguments.txt", error);
    return error ? 1 : 0;
}
