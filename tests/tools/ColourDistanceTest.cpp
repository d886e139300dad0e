// CIEDE2000 against the published test data, and the palette confusion rule with simulated vision.
#include "tools/ColourDistance.h"

#include <gtest/gtest.h>

namespace {

// One row of the table below. The expected difference is given to four decimals, which sets the
// tolerance the rows are checked with.
struct LabPair {
    LabColour first;
    LabColour second;
    double expected;
};

// The 34 pairs of Sharma, Wu and Dalal (2005), Table 1, with their CIEDE2000 differences.
const LabPair kSharmaPairs[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

// The tolerance of 5e-5 is half a unit of the table's fourth decimal, so a result passes when it
// rounds to the printed value: 2.0425 admits 2.04245 to 2.04255. Some neighbouring rows differ
// only in the last digit of one coordinate and still jump, as from 7.1792 to 7.2195, because the
// hue difference crosses 180 degrees there and the mean hue flips to the other side of the circle.
TEST(ColourDistanceTest, MatchesThePublishedCiede2000TestData) {
    for (const LabPair& pair : kSharmaPairs) {
        EXPECT_NEAR(ColourDistance::ciede2000(pair.first, pair.second), pair.expected, 5e-5)
            << pair.first.l << " " << pair.first.a << " " << pair.first.b;
        // The difference is symmetric, but swapping the colours turns round the signs of the
        // lightness, chroma and hue differences, so this call can take hue branches that the first
        // one does not.
        EXPECT_NEAR(ColourDistance::ciede2000(pair.second, pair.first), pair.expected, 5e-5);
    }
}

TEST(ColourDistanceTest, SrgbToLabMatchesKnownPoints) {
    // White has to reach L 100 with a and b at zero; a reference white that did not suit the
    // conversion matrix would show here as a tint.
    const LabColour white = ColourDistance::toLab({255, 255, 255});
    EXPECT_NEAR(white.l, 100.0, 1e-3);
    EXPECT_NEAR(white.a, 0.0, 1e-3);
    EXPECT_NEAR(white.b, 0.0, 1e-3);
    // The expected values for the primaries have two decimals, so the tolerance widens to one unit
    // of the last one.
    const LabColour red = ColourDistance::toLab({255, 0, 0});
    EXPECT_NEAR(red.l, 53.24, 0.01);
    EXPECT_NEAR(red.a, 80.09, 0.01);
    EXPECT_NEAR(red.b, 67.20, 0.01);
    // Blue has a strongly negative b where red has a positive one, so together they pin down the
    // sign of that axis.
    const LabColour blue = ColourDistance::toLab({0, 0, 255});
    EXPECT_NEAR(blue.l, 32.30, 0.01);
    EXPECT_NEAR(blue.a, 79.19, 0.01);
    EXPECT_NEAR(blue.b, -107.86, 0.01);
}

// Greys lie on the axis that a dichromat simulation leaves in place. Black, a middle grey and
// white may each move by one step per channel, which leaves room for rounding back to whole
// channel values.
TEST(ColourDistanceTest, SimulationKeepsGreysAndNormalVisionKeepsEverything) {
    for (ColourVision vision :
         {ColourVision::Deuteranopia, ColourVision::Protanopia, ColourVision::Tritanopia}) {
        for (std::uint8_t grey : {std::uint8_t(0), std::uint8_t(128), std::uint8_t(255)}) {
            const SrgbColour seen = ColourDistance::simulate(vision, {grey, grey, grey});
            EXPECT_LE(std::abs(seen.r - grey), 1) << colourVisionName(vision);
            EXPECT_LE(std::abs(seen.g - grey), 1);
            EXPECT_LE(std::abs(seen.b - grey), 1);
        }
    }
    // Normal vision gets no such allowance: the colour must come back exactly. The three channels
    // differ, so two swapped channels would fail too.
    EXPECT_EQ(ColourDistance::simulate(ColourVision::Normal, {12, 200, 77}), (SrgbColour{12, 200, 77}));
}

// One colour pair seen with one kind of vision. The same pair appears in several rows with
// different vision, since the change between the rows is what matters: the red and the olive must
// be at least 30 apart normally and at most 8 under deuteranopia.
struct SimulatedPair {
    SrgbColour first;
    SrgbColour second;
    ColourVision vision;
    double low; // the simulated difference lies in [low, high]
    // Where only separation matters the upper bound is a loose 100, and where only closeness
    // matters the lower bound is 0. Black and white get 99 to 101 because CIEDE2000 puts them
    // exactly 100 apart: their mean lightness is 50, where the lightness weight is 1.
    double high;
};

// Pairs told apart at once with normal vision that one dichromacy folds together, and the converse.
const SimulatedPair kSimulatedPairs[] = {
    // Red and a dull olive green: the classic red-green confusion.
    {{204, 51, 51}, {128, 128, 0}, ColourVision::Normal, 30.0, 100.0},
    {{204, 51, 51}, {128, 128, 0}, ColourVision::Deuteranopia, 0.0, 8.0},
    // Blue and green stay apart for red-green dichromats but close up under tritanopia.
    {{0, 128, 128}, {80, 130, 200}, ColourVision::Deuteranopia, 8.0, 100.0},
    {{0, 128, 128}, {80, 130, 200}, ColourVision::Tritanopia, 0.0, 8.0},
    // Black and white are as far apart for everyone.
    {{0, 0, 0}, {255, 255, 255}, ColourVision::Deuteranopia, 99.0, 101.0},
    {{0, 0, 0}, {255, 255, 255}, ColourVision::Tritanopia, 99.0, 101.0},
};

TEST(ColourDistanceTest, SimulatedPairsCloseUpWhereDichromatsConfuseThem) {
    for (const SimulatedPair& pair : kSimulatedPairs) {
        // Both colours go through the same simulation before they are compared, so the distance is
        // the one between the two colours as that viewer sees them.
        const double d = ColourDistance::ciede2000(ColourDistance::simulate(pair.vision, pair.first),
                                                   ColourDistance::simulate(pair.vision, pair.second));
        // The vision is part of the message because the two hex colours alone do not identify a
        // row.
        EXPECT_GE(d, pair.low) << hexColour(pair.first) << " " << hexColour(pair.second) << " "
                               << colourVisionName(pair.vision);
        EXPECT_LE(d, pair.high) << hexColour(pair.first) << " " << hexColour(pair.second) << " "
                                << colourVisionName(pair.vision);
    }
}

TEST(ColourDistanceTest, PaletteConfusionsNameEachBadPairOnce) {
    // 2 and 3 are too alike for everyone; 2 and 4 only under deuteranopia; 5 is apart from all.
    const std::vector<PaletteColour> palette = {
        {2, {204, 51, 51}}, {3, {200, 60, 55}}, {4, {128, 128, 0}}, {5, {40, 60, 200}}};
    const std::vector<ColourConfusion> found = paletteConfusions(palette);
    // The checks below index the first three entries, so a wrong size has to end the test here.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].firstKey, 2);
    EXPECT_EQ(found[0].secondKey, 3);
    // Pair 2 and 3 is reported with normal vision although simulated vision may confuse it as
    // well, since each pair gets a single entry. The bound on its distance is 12, against 8 for
    // the simulated pair below.
    EXPECT_EQ(found[0].vision, ColourVision::Normal);
    EXPECT_LT(found[0].distance, 12.0);
    EXPECT_EQ(found[1].firstKey, 2);
    EXPECT_EQ(found[1].secondKey, 4);
    EXPECT_NE(found[1].vision, ColourVision::Normal);
    EXPECT_LT(found[1].distance, 8.0);
    // The pairs come in palette order: 2 with 3, 2 with 4, then 3 with 4. Key 5 appears in none of
    // them.
    EXPECT_EQ(found[2].firstKey, 3);
    EXPECT_EQ(found[2].secondKey, 4);
    // The description gives the colours in hex: 204, 51, 51 is CC3333 and 200, 60, 55 is C83C37.
    EXPECT_NE(found[0].describe().find("#CC3333 and #C83C37"), std::string::npos) << found[0].describe();
    EXPECT_NE(found[1].describe().find("under "), std::string::npos) << found[1].describe();
    EXPECT_TRUE(paletteConfusions({{2, {0, 0, 0}}, {3, {255, 255, 255}}}).empty());
}

} // namespace
