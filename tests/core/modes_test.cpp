// The per-mode facts that code reads instead of switching over the mode.
#include "core/Answers.h"
#include "core/Modes.h"

#include <gtest/gtest.h>

namespace {

using core::Mode;

TEST(ModeFacts, KeyBoxesHoldExactlyOneKeyString) {
    for (Mode m : core::kModes) {
        const core::ModeFacts& f = core::modeFacts(m);
        EXPECT_EQ(f.mode, m);
        EXPECT_EQ(f.keyHalves[0] + f.keyHalves[1], f.keyLength) << f.captionPrefix;
        EXPECT_EQ(core::answerKeyLength(m), f.keyLength);
    }
    EXPECT_EQ(core::modeFacts(Mode::Zova).keyLength, 120);
    EXPECT_EQ(core::modeFacts(Mode::Zova2).keyLength, 75);
    EXPECT_EQ(core::modeFacts(Mode::DersBasari).keyLength, 100);
}

TEST(ModeFacts, KeyFieldsAreNamedByStringAndBooklet) {
    EXPECT_EQ(core::keyFieldName(0, 0), QStringLiteral("sozel_a"));
    EXPECT_EQ(core::keyFieldName(1, 0), QStringLiteral("sayisal_a"));
    EXPECT_EQ(core::keyFieldName(0, 4), QStringLiteral("sozel_e"));
    EXPECT_EQ(core::keyFieldName(1, 2), QStringLiteral("sayisal_c"));
}

TEST(ModeFacts, ResultTableKeepsTheNumberAsTyped) {
    EXPECT_EQ(core::resultTableName(Mode::Zova, QStringLiteral("12a")), QStringLiteral("yux12a"));
    EXPECT_EQ(core::resultTableName(Mode::Zova2, QStringLiteral(" 7")), QStringLiteral("zo2 7"));
    EXPECT_EQ(core::resultTableName(Mode::DersBasari, QStringLiteral("007")), QStringLiteral("yux007"));
}

// Tables held per mode are indexed this way: two modes on one slot would share a panel.
TEST(ModeFacts, EachModeIndexesItsOwnPlaceInMenuOrder) {
    for (std::size_t i = 0; i < core::kModes.size(); ++i)
        EXPECT_EQ(core::modeIndex(core::kModes[i]), i) << i;
    static_assert(core::modeIndex(Mode::DersBasari) == 2);
}

}  // namespace
