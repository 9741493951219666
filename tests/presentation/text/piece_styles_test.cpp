/*
 * Loads text styles from pieces opened in a session and checks which links to icons survive the
 * load and how an absent or foreign style record fails. The tests build a piece, replace or remove
 * its style record where needed, open it and call txt_load_styles with the world number, then read
 * the list back. The fixture starts the style lists before a test and shuts them down after it, so
 * no list carries over to the next.
 */
#include "presentation/text/piece_styles.h"

#include <gtest/gtest.h>

#include "presentation/text/style_lists.h"
#include "presentation/text/style_record.h"
#include "support/flowline_session.h"

namespace qs::test {
namespace {

constexpr WorldNumber piece_world = 1;

StoredStyle linked(int16_t number, int16_t link) {
    StoredStyle s;
    s.number = number;
    s.style.mask = style_attr::hot_text | style_attr::link;
    s.style.entry_flags = style_entry::in_use;
    s.style.link = link;
    return s;
}

class PieceStylesTest : public testing::Test {
protected:
    PieceStylesTest() { txt_styles_startup(); }
    ~PieceStylesTest() override { txt_styles_shutdown(); }

    // The piece's records with its style table replaced.
    static std::map<RecordNumber, Bytes> with_styles(const PieceBuilder& piece, std::optional<Bytes> styles) {
        std::map<RecordNumber, Bytes> records = piece.records();
        // The record number comes from the piece's own world header, so the replacement lands
        // where the header points.
        const RecordNumber number =
            WorldHeader::decode(records.at(world_header_record)).record(header_word::text_styles);
        if (styles) {
            records[number] = std::move(*styles);
        } else {
            records.erase(number);
        }
        return records;
    }

    FlowlineSession session;
};

TEST_F(PieceStylesTest, LinksMustLeadToANavigateIconUnderIconThree) {
    PieceBuilder piece;
    const auto next = piece.icon(icon_number::spare_root).add(navigate("Next"));
    const auto display_under_3 = piece.icon(icon_number::spare_root).add(display("Not a navigation"));
    const auto elsewhere = piece.root().add(navigate("Under the root"));
    StyleRecord styles;
    for (const auto& icon : {next, display_under_3, elsewhere}) {
        // size() is read before the push, so the three styles are numbered 2, 3 and 4.
        styles.styles.push_back(
            linked(static_cast<int16_t>(styles.styles.size() + 2), static_cast<int16_t>(icon.number())));
    }
    styles.styles.push_back(linked(5, 999));
    // Style 1 goes in front to keep the numbers ascending; at the end it would take place 6, as a
    // number not above the one before gets the next place.
    styles.styles.insert(styles.styles.begin(), linked(1, 0));
    ASSERT_EQ(session.open(piece_world, with_styles(piece, styles.encode())), Error::none);

    ASSERT_EQ(txt_load_styles(piece_world), Error::none);
    EXPECT_EQ(txt_style_count(piece_world), 5);
    EXPECT_EQ(txt_style_link(2, piece_world), next.number());
    for (const StyleNumber dropped : {3, 4, 5}) {
        EXPECT_EQ(txt_style_link(dropped, piece_world), 0) << dropped;
        // The link bit goes together with the link, while hot_text stays.
        EXPECT_EQ(txt_style_flags(dropped, piece_world), style_attr::hot_text) << dropped;
    }
}

TEST_F(PieceStylesTest, AMissingOrForeignRecordFailsTheLoad) {
    PieceBuilder piece;
    ASSERT_EQ(session.open(piece_world, with_styles(piece, std::nullopt)), Error::none);
    EXPECT_EQ(txt_load_styles(piece_world), style_error::missing);
    EXPECT_EQ(txt_load_styles(7), style_error::missing) << "a world that is not open";

    PieceBuilder other;
    // The first two bytes read low byte first as type 9, where a style record has 19.
    ASSERT_EQ(session.open(2, with_styles(other, Bytes{9, 0, 0, 0})), Error::none);
    EXPECT_EQ(txt_load_styles(2), style_error::wrong_type);
    EXPECT_EQ(txt_style_count(2), 0);
}

TEST_F(PieceStylesTest, APieceWithoutStylesOfItsOwnLoadsAnEmptyList) {
    PieceBuilder piece;
    ASSERT_EQ(session.open(piece_world, piece), Error::none);
    EXPECT_EQ(txt_load_styles(piece_world), Error::none);
    EXPECT_EQ(txt_style_count(piece_world), 0);
}

}  // namespace
}  // namespace qs::test
