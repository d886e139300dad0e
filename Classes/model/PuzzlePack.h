// A pack of puzzles: its name, identity, description, picture, position and the puzzles themselves.
#pragma once

#include "model/LevelParameters.h"

#include <string>
#include <vector>

struct PuzzlePack {
    // The player's own pack of puzzles opened from files: no shipped or screening pack uses it; it is
    // never locked and a new shipment keeps it.
    static constexpr int kOpenedPuzzlesIdentifier = 99;
    // The file importer's two screening packs: puzzles that passed, and puzzles still to screen.
    static constexpr int kAcceptedScreeningIdentifier = 10;
    static constexpr int kRemainingScreeningIdentifier = 11;

    std::string name;
    int identifier = -1; // unique; -1 for a pack that could not be found or read
    std::string description;
    std::vector<LevelParameters> puzzles; // ascending by order once loaded
    std::string image;                    // name of the pack's picture
    bool locked = false;                  // set at run time by the pack list, never stored
    int order = 0;                        // position in the pack list, ascending

    // Same pack: equal identifiers.
    bool operator==(const PuzzlePack& other) const { return identifier == other.identifier; }
    bool operator!=(const PuzzlePack& other) const { return !(*this == other); }
    // Same texts, identity, picture, order and lock, and the same puzzles (by identifier) in the same
    // places; what happened inside the puzzles is not compared.
    bool identical(const PuzzlePack& other) const;
    // The pack is the player's own (kOpenedPuzzlesIdentifier), not a shipped one.
    bool isPlayerPack() const { return identifier == kOpenedPuzzlesIdentifier; }
    // A pack of the shipment: neither the player's opened puzzles nor a screening pack. Only these are
    // locked, give a reward when completed and count in the star total.
    bool isShipped() const {
        return !isPlayerPack() && identifier != kAcceptedScreeningIdentifier &&
               identifier != kRemainingScreeningIdentifier;
    }
    int solvedCount() const;
    // Every puzzle solved; true for a pack without puzzles.
    bool isCompleted() const;
};
