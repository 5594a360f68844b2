/*
 * Tests textures on the CPU, with images of a few pixels whose results can be worked out by hand.
 * Pixels go in as floats, bytes, raw data or PNG and are read back as 8-bit codes or colours, row
 * 0 first. Refused input must leave the old contents in place. The last tests copy between
 * textures: from a render target, through Blit with or without a registered kernel, and into the
 * slices of an array.
 */
#include <gtest/gtest.h>

#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"

using namespace engine;

TEST(Texture, SetPixelRoundsFloatsToNearestCode)
{
    Texture2D t(2, 1);
    // n / 255 must survive a float round trip: truncation would give n - 1 for some codes.
    for (int n = 0; n < 256; ++n)
    {
        t.SetPixel(0, 0, Color(n / 255.0f, n / 255.0f, n / 255.0f, 1));
        ASSERT_EQ(t.GetPixels32()[0].r, n);
    }
    // Out-of-range values clamp to 255 and 0, and 0.5 * 255 = 127.5 rounds up to 128.
    t.SetPixel(1, 0, Color(2.0f, -1.0f, 0.5f, 1));
    EXPECT_EQ(t.GetPixels32()[1], Rgba8(255, 0, 128, 255));
}

TEST(Texture, BilinearSampleReadsTexelCentresExactlyAndClampsAtEdges)
{
    // The float format keeps rounding to 8-bit codes out of the comparisons.
    Texture2D t(2, 2, TextureFormat::RGBAFloat);
    t.SetPixels({Color(0, 0, 0, 1), Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(1, 1, 0, 1)});
    EXPECT_EQ(t.GetPixelBilinear(0.25f, 0.25f), Color(0, 0, 0, 1)); // texel (0, 0), row 0 at v = 0
    // With two texels across, the centres lie at 0.5 / 2 = 0.25 and 1.5 / 2 = 0.75; there a
    // neighbour has no weight.
    EXPECT_EQ(t.GetPixelBilinear(0.75f, 0.25f), Color(1, 0, 0, 1));
    EXPECT_EQ(t.GetPixelBilinear(0.25f, 0.75f), Color(0, 1, 0, 1));
    // The point is equally far from all four centres, so each channel is the mean of its four
    // values: (0 + 1 + 0 + 1) / 4.
    Color mid = t.GetPixelBilinear(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.g, 0.5f);
    EXPECT_EQ(t.GetPixelBilinear(-3.0f, 0.25f), Color(0, 0, 0, 1));
    // NaN can be neither clamped nor turned into an index, so it yields the default colour.
    EXPECT_EQ(t.GetPixelBilinear(NAN, 0.5f), Color());
}

TEST(Texture, WrapModeDecidesReadsOutsideTheImage)
{
    Texture2D t(2, 1);
    t.SetPixels32({Rgba8(10, 0, 0), Rgba8(20, 0, 0)});
    t.wrapMode = TextureWrapMode::Repeat;
    EXPECT_EQ(Rgba8::FromColor(t.GetPixel(2, 0)).r, 10);
    // Index -1 must wrap to 1, the last texel; the plain C++ remainder -1 % 2 would give -1.
    EXPECT_EQ(Rgba8::FromColor(t.GetPixel(-1, 0)).r, 20);
    t.wrapMode = TextureWrapMode::Clamp;
    EXPECT_EQ(Rgba8::FromColor(t.GetPixel(5, 0)).r, 20);
}

TEST(Texture, RawDataOfTheWrongSizeIsRefusedAndPixelsKept)
{
    struct Case
    {
        TextureFormat format;
        // Bytes for a 2 by 2 image: four pixels of 4, 3 or 16 bytes.
        std::size_t good;
    };
    for (Case c : {Case{TextureFormat::RGBA32, 16}, Case{TextureFormat::RGB24, 12}, Case{TextureFormat::RGBAFloat, 64}})
    {
        Texture2D t(2, 2, c.format);
        t.Fill(Color(1, 1, 1, 1));
        auto before = t.GetRawTextureData();
        // A single byte too few must already be refused.
        EXPECT_FALSE(t.LoadRawTextureData(std::vector<std::uint8_t>(c.good - 1)));
        EXPECT_EQ(t.GetRawTextureData(), before);
        EXPECT_TRUE(t.LoadRawTextureData(std::vector<std::uint8_t>(c.good, 0)));
        EXPECT_EQ(t.GetPixel(1, 1).r, 0.0f);
    }
}

TEST(Texture, PngRoundTripKeepsPixelsAndRowOrder)
{
    Texture2D t(3, 2);
    // All six pixels differ, so swapped rows or columns would show, and two alphas below 255 show
    // whether alpha survives.
    t.SetPixels32({Rgba8(255, 0, 0), Rgba8(0, 255, 0), Rgba8(0, 0, 255), Rgba8(1, 2, 3, 4), Rgba8(9, 9, 9),
                   Rgba8(200, 100, 50, 128)});
    std::vector<std::uint8_t> png = t.EncodeToPNG();
    // The PNG signature alone takes 8 bytes.
    ASSERT_GT(png.size(), 8u);
    // Starts with the default size; LoadImage must set the new one.
    Texture2D back;
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.width(), 3);
    EXPECT_EQ(back.height(), 2);
    EXPECT_EQ(back.GetPixels32(), t.GetPixels32());
}

TEST(Texture, BadImageBytesAreRefusedAndPixelsKept)
{
    Texture2D t(1, 1);
    t.Fill(Color::red());
    EXPECT_FALSE(t.LoadImage({1, 2, 3, 4, 5}));
    // The size has to survive as well as the pixels, so decoding must succeed before anything is
    // replaced.
    EXPECT_EQ(t.width(), 1);
    EXPECT_EQ(t.GetPixels32()[0], Rgba8(255, 0, 0));
}

TEST(Texture, ReadPixelsCopiesARenderTargetsImage)
{
    RenderTexture rt(4, 4);
    rt.Fill(Color::blue());
    rt.SetPixel(3, 3, Color::red());
    Texture2D t(2, 2);
    t.ReadPixels(rt, Rect(2, 2, 2, 2), 0, 0);
    // The red pixel at (3, 3) lies at (1, 1) in the copied rectangle, which is index 1 * 2 + 1 =
    // 3.
    EXPECT_EQ(t.GetPixels32()[3], Rgba8(255, 0, 0));
    EXPECT_EQ(t.GetPixels32()[0], Rgba8(0, 0, 255));
}

TEST(Graphics, BlitResamplesOrRunsTheMaterialsKernel)
{
    Texture2D src(4, 4);
    // One flat colour, so the expected result does not depend on how the resampling weighs its
    // texels.
    src.Fill(Color(0.2f, 0.4f, 0.6f, 1));
    RenderTexture small(2, 2);
    Graphics::Blit(src, small);
    EXPECT_EQ(small.GetPixels32()[0], Rgba8::FromColor(Color(0.2f, 0.4f, 0.6f, 1)));

    // The kernel is found by name: a material whose shader is "Test/Invert" makes Blit run this
    // function instead of the plain copy.
    Graphics::RegisterBlitKernel("Test/Invert",
                                 [](const Texture& s, Texture& d, const Material&)
                                 {
                                     for (int y = 0; y < d.height(); ++y)
                                         for (int x = 0; x < d.width(); ++x)
                                         {
                                             Color c = s.GetPixel(x, y);
                                             d.SetPixel(x, y, Color(1 - c.r, 1 - c.g, 1 - c.b, 1));
                                         }
                                 });
    Material invert("Test/Invert");
    // Taken before the blit, to show that writing through a kernel also raises the version and so
    // marks the pixels as changed.
    std::uint64_t version = small.version();
    Graphics::Blit(src, small, invert);
    EXPECT_EQ(small.GetPixels32()[0], Rgba8::FromColor(Color(0.8f, 0.6f, 0.4f, 1)));
    EXPECT_GT(small.version(), version);
}

TEST(Texture2DArray, SlicesOfAnotherSizeAreResampled)
{
    Texture2DArray arr(2, 2, 3);
    Texture2D big(4, 4);
    big.Fill(Color::green());
    arr.CopyFrom(big, 1);
    EXPECT_EQ(arr.slice(1).GetPixels32()[0], Rgba8(0, 255, 0));
    // A slice that was never written stays zero, alpha included.
    EXPECT_EQ(arr.slice(0).GetPixels32()[0], Rgba8(0, 0, 0, 0));
    arr.CopyFrom(big, 7); // out of range: logged, nothing else happens
    EXPECT_EQ(arr.depth(), 3);
}
