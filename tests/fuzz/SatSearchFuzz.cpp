// Fuzz target: the SAT search on a small colour picture, from starting masks that hold it, beside the
// colour learning search. Its pictures pass the same checks, and when either search ends complete both
// found the same pictures.
#include <set>

#include "tools/ColourConflictSearch.h"
#include "tools/SatSearch.h"

#include "PictureFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    picturefuzz::PictureCase p;
    if (!picturefuzz::readCase(data, size, p)) {
        return 0;
    }
    SatSearch sat(p.rows, p.columns, p.rowRuns, p.columnRuns);
    const SatSearch::Outcome outcome = sat.run(p.start, {}, p.wanted, false, {});
    if (outcome == SatSearch::Outcome::TimedOut) {
        picturefuzz::fail("the SAT search stopped with no deadline", p.rows, p.columns);
    }
    picturefuzz::checkFound(p, sat.solutions(), outcome == SatSearch::Outcome::Complete,
                            outcome == SatSearch::Outcome::Enough);
    ColourConflictSearch learning(p.rows, p.columns, p.slots, p.rowRuns, p.columnRuns);
    const ColourConflictSearch::Outcome learnt = learning.run(p.start, {}, p.wanted, false, {});
    // A complete search found every picture, so the other found the same ones (it may have stopped at
    // the number wanted only when there are that many).
    const bool complete =
        outcome == SatSearch::Outcome::Complete || learnt == ColourConflictSearch::Outcome::Complete;
    if (complete &&
        std::set<picturefuzz::Masks>(sat.solutions().begin(), sat.solutions().end()) !=
            std::set<picturefuzz::Masks>(learning.solutions().begin(), learning.solutions().end())) {
        picturefuzz::fail("the searches found different pictures", p.rows, p.columns);
    }
    return 0;
}
