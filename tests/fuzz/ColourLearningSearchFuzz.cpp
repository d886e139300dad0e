// Fuzz target: the colour learning search on a small colour picture, from starting masks that hold it.
// Every picture it finds has the clues, lies within the starting masks and is found once; a search that
// ends complete has found the picture itself.
#include "tools/ColourConflictSearch.h"

#include "PictureFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    picturefuzz::PictureCase p;
    if (!picturefuzz::readCase(data, size, p)) {
        return 0;
    }
    ColourConflictSearch search(p.rows, p.columns, p.slots, p.rowRuns, p.columnRuns);
    const ColourConflictSearch::Outcome outcome = search.run(p.start, {}, p.wanted, false, {});
    picturefuzz::checkFound(p, search.solutions(), outcome == ColourConflictSearch::Outcome::Complete,
                            outcome == ColourConflictSearch::Outcome::Enough);
    return 0;
}
