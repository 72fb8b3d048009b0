// A stand-in for python, gcc and the like. It does what the script beside it says: the file
// named as this executable plus ".txt" ("python3.txt", "gcc.exe.txt"), one command a line:
//   out <text>   print the text and a line end on standard output
//   err <text>   the same on standard error
//   sleep <ms>   wait
//   mark <path>  create the file (so a test can tell how far it got)
//   exit <code>  end with that code (the default is 0)
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <limits.h>
#include <unistd.h>
#endif

namespace {

std::string ownPath() {
#ifdef _WIN32
    char own[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, own, MAX_PATH);
    return std::string(own, length);
#else
    char own[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", own, sizeof own - 1);
    return length > 0 ? std::string(own, static_cast<std::size_t>(length)) : std::string();
#endif
}

}  // namespace

int main() {
    std::ifstream script(ownPath() + ".txt");
    std::string line;
    while (std::getline(script, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t space = line.find(' ');
        const std::string command = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
        if (command == "out") {
            std::cout << rest << std::endl;
        } else if (command == "err") {
            std::cerr << rest << std::endl;
        } else if (command == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stol(rest)));
        } else if (command == "mark") {
            std::ofstream(rest) << "x";
        } else if (command == "exit") {
            return std::stoi(rest);
        }
    }
    return 0;
}
