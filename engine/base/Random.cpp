// The shared random generator.
#include "engine/base/Random.h"

namespace engine {

Random& Random::getInstance() {
    static Random instance;
    return instance;
}

Random::Random() : _generator(std::random_device{}()) {}

void Random::seed(std::uint64_t value) {
    _generator.seed(value);
}

int Random::nextInt(int low, int high) {
    if (high <= low)
        return low;
    return std::uniform_int_distribution<int>(low, high)(_generator);
}

float Random::nextFloat() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(_generator);
}

float Random::nextFloat(float low, float high) {
    return low + (high - low) * nextFloat();
}

} // namespace engine
