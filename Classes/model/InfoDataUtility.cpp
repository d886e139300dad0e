// InfoDataUtility: turns lines of cells into runs.
#include "model/InfoDataUtility.h"

#include <algorithm>

namespace {

template <typename It> std::vector<InfoData> runsOf(It begin, It end) {
    std::vector<InfoData> result;
    int pending = 0;
    int previous = 0;
    for (It it = begin; it != end; ++it) {
        const int v = *it;
        if (v != 0 && v == previous) {
            ++pending;
        } else if (v != 0) {
            if (pending != 0)
                result.push_back({pending, previous});
            pending = 1;
        } else if (pending != 0) {
            result.push_back({pending, previous});
            pending = 0;
        }
        previous = v;
    }
    if (previous > 0)
        result.push_back({pending, previous});
    if (result.empty())
        result.push_back(InfoData::ZERO);
    return result;
}

} // namespace

std::vector<InfoData> InfoDataUtility::rowDataToInfoVector(const std::vector<int>& line) {
    return runsOf(line.begin(), line.end());
}

std::vector<InfoData> InfoDataUtility::removeXtags(const std::vector<InfoData>& runs) {
    std::vector<InfoData> result;
    result.reserve(runs.size());
    std::copy_if(runs.begin(), runs.end(), std::back_inserter(result),
                 [](const InfoData& run) { return run.value != 1; });
    return result;
}

std::vector<InfoData> InfoDataUtility::continuousValues(const std::vector<int>& line) {
    const auto gap = std::find(line.begin(), line.end(), 0);
    return removeXtags(runsOf(line.begin(), gap));
}
