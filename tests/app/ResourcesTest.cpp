// The program's icon: twelve images, five palette ones and seven in full colour.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

// The icon file is read whole as bytes; ico.at throws on a short file, so a truncated directory
// fails the test instead of reading past the end.
TEST(Resources, IconHoldsTheTwelveImages)
{
    std::ifstream file(TOVRIM_ICON, std::ios::binary);
    const std::vector<unsigned char> ico{std::istreambuf_iterator<char>(file), {}};
    ASSERT_GE(ico.size(), 6u);
    // A 16-bit little-endian value at a byte offset, low byte first.
    const auto word = [&](std::size_t at) { return ico.at(at) | ico.at(at + 1) << 8; };
    ASSERT_EQ(word(2), 1);  // an icon
    ASSERT_EQ(word(4), 12);
    std::set<std::pair<int, int>> images;  // size, bits per pixel
    for (std::size_t i = 0; i < 12; ++i) {
        // Directory entries are 16 bytes each after the 6-byte header, so the fourth image's entry
        // starts at byte 54.
        const std::size_t entry = 6 + 16 * i;
        // In the icon format a width or height byte of 0 stands for 256 pixels.
        const int size = ico.at(entry) == 0 ? 256 : ico.at(entry);
        EXPECT_EQ(ico.at(entry + 1) == 0 ? 256 : ico.at(entry + 1), size);
        // The entry's bits per pixel is the word at its offset 6.
        images.insert({size, word(entry + 6)});
    }
    const std::set<std::pair<int, int>> wanted{{16, 8},  {24, 8},  {32, 8},   {48, 8},  {64, 8},  {16, 32},
                                               {24, 32}, {32, 32}, {48, 32},  {64, 32}, {128, 32}, {256, 32}};
    EXPECT_EQ(images, wanted);
}
