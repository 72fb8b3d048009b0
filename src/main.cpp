#include <cstdio>

// Replaced by the real entry point with the simulation window.
int main() {
    std::fputs("usage: corvane --sim=<room|garage|elevator|self_driving> [--lang=tr|en]\n", stderr);
    return 2;
}
