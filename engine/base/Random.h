// The process's one shared random generator; seedable so that headless runs repeat exactly.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static Random& getInstance();

    void seed(std::uint64_t value);
    // A whole number in [low, high], both included.
    int nextInt(int low, int high);
    // A real number in [0, 1).
    float nextFloat();
    // A real number in [low, high).
    float nextFloat(float low, float high);
    std::mt19937_64& generator() { return _generator; }

private:
    Random();
    std::mt19937_64 _generator;
};

} // namespace engine
