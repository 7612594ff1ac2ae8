// The charset declaration is looked for in a page's first 2,048 bytes, not counting the tags of
// the anchors the program writes: citations before the declaration push it further back in the
// output, and a second run must still read the page as the first did.
#include <gtest/gtest.h>

#include <string>

#include "citation/core/conversion.hpp"
#include "citation/core/page_encoding.hpp"

namespace citation {
namespace {

PageEncoding Detect(const std::string& page)
{
    return EncodingOf(DetectPageCharset(std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size())).charset);
}

TEST(EncodingWindow, AnchorsBeforeTheDeclarationDoNotMoveIt)
{
    std::string page;
    while (page.size() < 1900) page += "Gn 1,2 ";
    page += "<meta charset=\"utf-8\"> \xC5\xBD 23,1";  // "Ž 23,1" in UTF-8
    ASSERT_EQ(Detect(page), PageEncoding::Utf8);

    for (bool cesta : {false, true}) {
        ConversionOptions options;
        options.cesta = cesta;
        const std::string output = ConvertToString(page, options);
        ASSERT_GT(output.size(), 2048u + 100u);
        EXPECT_EQ(Detect(output), PageEncoding::Utf8);
        EXPECT_NE(output.find("Z.HTM#23:1\">\xC5\xBD 23,1</A>"), std::string::npos);
        EXPECT_EQ(ConvertToString(output, options), output);
    }
}

TEST(EncodingWindow, OtherTagsCount)
{
    // A page's own links are bytes like any other: here they push the declaration out.
    std::string page;
    while (page.size() < 2040) page += "<a href=\"x.htm\">x</a> ";
    page += "<meta charset=\"utf-8\">";
    EXPECT_EQ(Detect(page), PageEncoding::Windows1250);
    // Tags in the link writer's form, with the page's name and place, are not counted.
    std::string anchors;
    while (anchors.size() < 2040) anchors += "<A HREF=\"GN.HTM#1:2\"></A>";
    EXPECT_EQ(Detect(anchors + "<meta charset=utf-8>"), PageEncoding::Utf8);
    EXPECT_EQ(Detect(anchors + "<A HREF=\"x\">" + std::string(2048, ' ') + "charset=utf-8"), PageEncoding::Windows1250);
}

}  // namespace
}  // namespace citation
