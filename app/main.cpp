#include <cstdio>

#include "engine/Engine.h"

int main(int argc, char** argv) {
    std::printf("%s: window shell not built yet\n", engine::ProductName());
    return 0;
}
