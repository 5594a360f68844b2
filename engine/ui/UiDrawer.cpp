/*
 * Draws the interface through its own ImGui context into one foreground draw list: canvases first,
 * then immediate items, then the toast, each over the one before. DrawFrameGl wraps BuildFrame in
 * the OpenGL back end when rendering is compiled in. Text passes through Layout, which splits it
 * into placed words, and FontFor, which picks a font from the atlas. Both rely on EnsureFonts to
 * make the context current and build the atlas once. Canvas geometry has y up and is flipped on
 * its way to ImGui.
 */
#include "engine/ui/UiDrawer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include <imgui.h>

#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toast.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiTree.h"
#ifdef LAVOURA_UI_HAS_RENDER
#include <imgui_impl_opengl3.h>

#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#endif

namespace engine
{
namespace
{
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Latin-1 covers the accents and "°"; "•" marks list items; "−", "▶" and "◀" label the driving buttons;
// U+FFFD stands where stored texts lost a letter.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2022, 0x2022, 0x2212, 0x2212, 0x25B6,
                                    0x25B6, 0x25C0, 0x25C0, 0xFFFD, 0xFFFD, 0};
// Atlas sizes; a text is drawn from the smallest one at least as large, scaled down.
constexpr float kFontSizes[] = {16.0f, 32.0f, 64.0f};

ImU32 ToImColor(const Color& c)
{
    // Adding 0.5 rounds to the nearest step, so 0.5 becomes 128; the clamp keeps each channel
    // within its byte.
    auto q = [](float v) { return static_cast<int>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return IM_COL32(q(c.r), q(c.g), q(c.b), q(c.a));
}

// Screen points have y up; ImGui has y down.
ImVec2 ToIm(float x, float y) { return {x, static_cast<float>(Screen::height) - y}; }

// The top edge becomes y: on a screen 600 high, a rectangle at y 100 and 50 high moves to y 450.
Rect ToTopLeft(const Rect& r) { return {r.x, static_cast<float>(Screen::height) - r.yMax(), r.width, r.height}; }

struct Vertex
{
    ImVec2 pos;
    ImVec2 uv;
};

// A triangle fan (first vertex in the middle or at a corner) with one colour and texture.
void DrawFan(ImDrawList* dl, ImTextureID tex, const std::vector<Vertex>& v, ImU32 col)
{
    if (v.size() < 3)
        return;
    if (tex)
        dl->PushTextureID(tex);
    // Without a texture the fan samples the white pixel of the font atlas, so its colour shows
    // unchanged.
    ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    int tris = static_cast<int>(v.size()) - 2;
    // A fan of n vertices has n - 2 triangles. The reserved counts must match exactly what is
    // written below.
    dl->PrimReserve(tris * 3, static_cast<int>(v.size()));
    // Read before the vertices are written, because PrimWriteVtx advances this index.
    auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
    for (const Vertex& p : v)
        dl->PrimWriteVtx(p.pos, tex ? p.uv : white, col);
    for (int i = 0; i < tris; ++i)
    {
        dl->PrimWriteIdx(base);
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
        dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 2));
    }
    if (tex)
        dl->PopTextureID();
}

// The visible part of an image, as a fan in (u, v) over the rectangle, v up.
std::vector<Vector2> FillShape(const Image& img)
{
    float f = img.type == ImageType::Filled ? Mathf::Clamp01(img.fillAmount) : 1.0f;
    // An empty shape tells DrawImage to draw nothing.
    if (f <= 0.0f)
        return {};
    // A full radial fill is the whole rectangle, so it takes the simple quad too.
    if (img.type != ImageType::Filled || f >= 1.0f || img.fillMethod != FillMethod::Radial360)
    {
        float x0 = 0, x1 = 1, y0 = 0, y1 = 1;
        // With f at 0.25, origin 1 moves the left edge to 0.75 and fills the right quarter; any
        // other origin moves the right edge to 0.25.
        if (img.type == ImageType::Filled && img.fillMethod == FillMethod::Horizontal)
            (img.fillOrigin == 1 ? x0 : x1) = img.fillOrigin == 1 ? 1.0f - f : f;
        if (img.type == ImageType::Filled && img.fillMethod == FillMethod::Vertical)
            (img.fillOrigin == 1 ? y0 : y1) = img.fillOrigin == 1 ? 1.0f - f : f;
        return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    }
    // Radial: clockwise from the origin side (0 bottom, 1 right, 2 top, 3 left), through f of a full turn.
    float start = -90.0f - 90.0f * static_cast<float>(Mathf::Clamp(img.fillOrigin, 0, 3));
    std::vector<Vector2> fan{{0.5f, 0.5f}};
    // A full turn takes 48 steps; a quarter turn takes 12, of 7.5 degrees each.
    int steps = std::max(2, static_cast<int>(std::ceil(f * 48.0f)));
    for (int i = 0; i <= steps; ++i)
    {
        // Subtracting turns clockwise, as v is up. Origin 2 starts at -270 degrees, which is the
        // top.
        float a = (start - 360.0f * f * static_cast<float>(i) / static_cast<float>(steps)) * Mathf::Deg2Rad;
        // Projected onto the square so the fill reaches the corners.
        float cx = std::cos(a), cy = std::sin(a);
        // At 45 degrees both parts are about 0.707, so dividing by the larger gives the corner (1,
        // 1). The larger one is never near zero, so the division holds for every angle.
        float m = std::max(std::fabs(cx), std::fabs(cy));
        fan.push_back({0.5f + 0.5f * cx / m, 0.5f + 0.5f * cy / m});
    }
    return fan;
}

#ifdef LAVOURA_UI_HAS_RENDER
// The GL name of a texture's mirror, once the render module offers one; plain colour until then.
template <class R> ImTextureID GlHandle(R* render, const Texture2D& texture)
{
    // The check is made at compile time. It needs a template parameter: only then is the branch
    // that does not apply dropped instead of failing to compile.
    if constexpr (requires { render->TextureHandle(texture); })
        return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(render->TextureHandle(texture)));
    else
        return nullptr;
}
#endif

ImTextureID TextureOf(Image& img)
{
#ifdef LAVOURA_UI_HAS_RENDER
    // A texture set on the image itself wins over its sprite's.
    std::shared_ptr<Texture2D> texture = img.texture;
    if (!texture)
        if (auto sprite = img.spriteAsset())
            texture = sprite->texture;
    if (texture)
    {
        // With no runtime or render module the result is null, and DrawFan falls back to plain
        // colour.
        Runtime* rt = Runtime::Current();
        if (RenderModule* render = rt ? rt->GetModule<RenderModule>() : nullptr)
            return GlHandle(render, *texture);
    }
#else
    (void)img;
#endif
    return nullptr;
}

void DrawImage(ImDrawList* dl, Image& img, const UiNode& node, const Color& tint)
{
    std::vector<Vector2> shape = FillShape(img);
    Color c = img.color * tint;
    if (shape.empty() || c.a <= 0.0f)
        return;
    // The quad carries the image's own turn (the steering wheel) and its parents' (the minimap's zoom area).
    const Vector2 o = node.quad[0], ex = node.quad[1] - node.quad[0], ey = node.quad[3] - node.quad[0];
    std::vector<Vertex> verts;
    verts.reserve(shape.size());
    for (Vector2 uv : shape)
    {
        // Corner 0 is the origin, corner 1 ends the u axis and corner 3 the v axis, so (0.5, 0.5)
        // lands in the middle of the quad however it is turned.
        Vector2 q = o + ex * uv.x + ey * uv.y;
        // Textures keep row 0 at v = 0 (the bottom of the picture).
        verts.push_back({ToIm(q.x, q.y), {uv.x, uv.y}});
    }
    DrawFan(dl, TextureOf(img), verts, ToImColor(c));
}

Color TintFor(const GameObject* go, const Graphic* g)
{
    // The search covers the graphic's own object, and the first enabled Selectable that targets
    // this graphic decides.
    for (Selectable* s : go->GetComponents<Selectable>())
        if (s->isActiveAndEnabled() && s->targetGraphic.get() == g)
            return s->StateTint();
    return Color::white();
}

// One UTF-8 code point's length from its lead byte.
std::size_t Utf8Step(unsigned char c)
{
    // A lead byte of 0xC3 gives 2. A byte that cannot start a sequence counts as 1, so a caller's
    // loop still moves forward on malformed text.
    return c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
}
} // namespace

UiDrawer::UiDrawer(bool headless)
{
    // Another ImGui user's context may be current; it is put back at the end of the constructor.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Null names stop ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Both faces must be present, otherwise neither is used. That keeps regular_, bold_ and sizes_
    // the same length, so FontFor can use one index for all three.
    dejaVu_ = std::filesystem::is_regular_file(kRegularFont) && std::filesystem::is_regular_file(kBoldFont);
    if (!dejaVu_)
    {
        Log::Warning(std::string("Interface: font ") + kRegularFont + " not found; using ImGui's built-in font");
        ImFont* fallback = io.Fonts->AddFontDefault();
        regular_ = {fallback};
        bold_ = {fallback};
        sizes_ = {13.0f};
    }
    else
    {
        for (float size : kFontSizes)
        {
            ImFontConfig cfg;
            cfg.OversampleH = 2;
            cfg.OversampleV = 1;
            // ImGui keeps the pointer to the glyph ranges until the atlas is built, so they must
            // stay in static storage.
            regular_.push_back(io.Fonts->AddFontFromFileTTF(kRegularFont, size, &cfg, kGlyphRanges));
            bold_.push_back(io.Fonts->AddFontFromFileTTF(kBoldFont, size, &cfg, kGlyphRanges));
            sizes_.push_back(size);
        }
    }
    (void)headless;
    if (previous)
        ImGui::SetCurrentContext(previous);
}

UiDrawer::~UiDrawer()
{
    // The back end stores its state in the context, so it has to shut down before the context is
    // destroyed.
    ShutdownGl();
    if (ImGui::GetCurrentContext() == context_)
        ImGui::SetCurrentContext(nullptr);
    ImGui::DestroyContext(context_);
}

void UiDrawer::EnsureFonts()
{
    // Set before the early return, because callers depend on the right context even when the atlas
    // is already built.
    ImGui::SetCurrentContext(context_);
    if (built_)
        return;
    // Building here rather than in the back end lets text be measured before any frame is drawn.
    ImGui::GetIO().Fonts->Build();
    built_ = true;
}

ImFont* UiDrawer::FontFor(float size, bool bold)
{
    EnsureFonts();
    const std::vector<ImFont*>& fonts = bold ? bold_ : regular_;
    // Relies on sizes_ being in ascending order. A size of 20 takes the 32 font, scaled down; a
    // size of 100 finds none and takes the last, scaled up.
    for (std::size_t i = 0; i < sizes_.size(); ++i)
        if (sizes_[i] >= size)
            return fonts[i];
    return fonts.back();
}

bool UiDrawer::HasGlyph(unsigned codepoint)
{
    ImFont* font = FontFor(sizes_.front(), false);
    // The ordinary lookup would return the substitute glyph and hide that the character is
    // missing.
    return font->FindGlyphNoFallback(static_cast<ImWchar>(codepoint)) != nullptr;
}

float UiDrawer::MeasureText(const std::string& text, float size, bool bold)
{
    ImFont* font = FontFor(size, bold);
    return font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

// Works in two passes. The first breaks the runs into lines of words, with x counted from the
// start of the line; the second knows each line's width and the total height, so it can align them
// in the box. Each word stays a separate piece because size, weight and colour can change within a
// line. The box has y down.
std::vector<PlacedText> UiDrawer::Layout(const std::vector<TextRun>& runs, const Rect& box, float size,
                                         const Color& color, bool bold, TextAnchor alignment, bool wrap,
                                         float sizeScale)
{
    struct Line
    {
        std::vector<PlacedText> pieces;
        float width = 0.0f;
        float height = 0.0f;
    };
    std::vector<Line> lines(1);
    auto newLine = [&]
    {
        // A blank line has no piece to give it a height, so it takes the base size.
        if (lines.back().height == 0.0f)
            lines.back().height = size;
        lines.emplace_back();
    };
    for (const TextRun& run : runs)
    {
        // A size given by a tag is unscaled, while the size parameter already includes the scale:
        // at scale 2, a tag size of 20 becomes 40.
        float runSize = run.size > 0 ? static_cast<float>(run.size) * sizeScale : size;
        bool runBold = bold || run.bold;
        Color runColor = run.color ? *run.color : color;
        std::size_t i = 0;
        while (i < run.text.size())
        {
            if (run.text[i] == '\n')
            {
                newLine();
                ++i;
                continue;
            }
            // Dropping carriage returns makes a CR LF pair count as one line break.
            if (run.text[i] == '\r')
            {
                ++i;
                continue;
            }
            // A word and the spaces after it.
            std::size_t end = i;
            while (end < run.text.size() && run.text[end] != ' ' && run.text[end] != '\n' && run.text[end] != '\r')
                end += Utf8Step(static_cast<unsigned char>(run.text[end]));
            while (end < run.text.size() && run.text[end] == ' ')
                ++end;
            // A sequence cut off at the end of the text can carry the step past it.
            end = std::min(end, run.text.size());
            std::string word = run.text.substr(i, end - i);
            float w = MeasureText(word, runSize, runBold);
            // For a word of spaces only, find_last_not_of returns npos, and adding 1 wraps to 0,
            // giving an empty string.
            std::string trimmed = word.substr(0, word.find_last_not_of(' ') + 1);
            float visible = MeasureText(trimmed, runSize, runBold);
            // Trailing spaces do not count towards the limit: in a box 100 wide, a line at 60
            // still takes a word of 38 followed by a space of 4. A word wider than the box stays
            // whole on a line of its own, since an empty line is never broken.
            if (wrap && !lines.back().pieces.empty() && lines.back().width + visible > box.width)
                newLine();
            Line& line = lines.back();
            // The y of 0 is a placeholder until the second pass knows the line's height.
            line.pieces.push_back({word, line.width, 0.0f, runSize, runBold, runColor});
            line.width += w;
            line.height = std::max(line.height, runSize);
            i = end;
        }
    }
    if (lines.back().height == 0.0f)
        lines.back().height = size;

    float total = 0.0f;
    for (const Line& l : lines)
        total += l.height;
    // Depends on TextAnchor listing its values row by row, three to a row: LowerCenter is 7, which
    // gives column 1 and row 2.
    int col = static_cast<int>(alignment) % 3;
    int row = static_cast<int>(alignment) / 3;
    float y = box.y + (row == 0 ? 0.0f : row == 1 ? (box.height - total) * 0.5f : box.height - total);
    std::vector<PlacedText> out;
    for (Line& l : lines)
    {
        // Spaces at the end of a line are taken off its width, so centred and right-aligned lines
        // are placed by their visible text.
        float trailing = 0.0f;
        if (!l.pieces.empty())
        {
            const PlacedText& last = l.pieces.back();
            std::string trimmed = last.text.substr(0, last.text.find_last_not_of(' ') + 1);
            trailing = MeasureText(last.text, last.size, last.bold) - MeasureText(trimmed, last.size, last.bold);
        }
        float width = l.width - trailing;
        float x = box.x + (col == 0 ? 0.0f : col == 1 ? (box.width - width) * 0.5f : box.width - width);
        for (PlacedText& p : l.pieces)
        {
            p.x += x;
            p.y = y + (l.height - p.size); // pieces share the line's baseline area
            out.push_back(std::move(p));
        }
        y += l.height;
    }
    return out;
}

void UiDrawer::DrawText(ImDrawList* dl, const std::string& text, bool rich, const Rect& box, float size,
                        const Color& color, bool bold, TextAnchor alignment, bool wrap, float sizeScale)
{
    if (text.empty() || size <= 0.0f)
        return;
    // Plain text becomes a single run with no colour and size 0, which makes Layout use the
    // defaults passed in.
    std::vector<TextRun> runs =
        rich ? ParseRichText(text) : std::vector<TextRun>{TextRun{text, std::nullopt, false, false, 0}};
    for (const PlacedText& p : Layout(runs, box, size, color, bold, alignment, wrap, sizeScale))
        dl->AddText(FontFor(p.size, p.bold), p.size, {p.x, p.y}, ToImColor(p.color), p.text.data(),
                    p.text.data() + p.text.size());
}

void UiDrawer::DrawCanvases(ImDrawList* dl)
{
    std::vector<UiNode> nodes = CollectUiNodes();
    std::vector<Dropdown*> open;
    for (const UiNode& node : nodes)
    {
        GameObject* go = node.gameObject;
        Rect clip = ToTopLeft(node.clip);
        // The last argument intersects this clip with the one already in force.
        dl->PushClipRect({clip.x, clip.y}, {clip.xMax(), clip.yMax()}, true);
        for (auto& c : go->components())
        {
            if (!c->isActiveAndEnabled())
                continue;
            // An image's tint is looked up for each graphic, since one object may hold several.
            // For text, the node's scale is applied to the font size and also passed on for sizes
            // set by tags.
            if (auto* img = dynamic_cast<Image*>(c.get()))
                DrawImage(dl, *img, node, TintFor(go, img));
            else if (auto* txt = dynamic_cast<Text*>(c.get()))
                DrawText(dl, txt->text, txt->richText, ToTopLeft(node.rect),
                         static_cast<float>(txt->fontSize) * node.scale, txt->color * TintFor(go, txt),
                         txt->fontStyle == FontStyle::Bold || txt->fontStyle == FontStyle::BoldAndItalic,
                         txt->alignment, txt->wrap, node.scale);
            else if (auto* dd = dynamic_cast<Dropdown*>(c.get()); dd && dd->isExpanded())
                open.push_back(dd);
        }
        dl->PopClipRect();
    }
    // Open lists cover everything else on the canvases.
    for (Dropdown* dd : open)
    {
        // Drawn after the node clips are popped, so a list can extend beyond the area its dropdown
        // was clipped to.
        Rect list = ToTopLeft(dd->ListRect());
        dl->AddRectFilled({list.x, list.y}, {list.xMax(), list.yMax()}, IM_COL32(250, 250, 250, 255));
        float size = 14.0f;
        // Rows use the caption's font size at the canvas scale, or 14 when there is no caption.
        if (Text* caption = dd->captionText.get())
            size = static_cast<float>(caption->fontSize) *
                   (Canvas::Of(dd->gameObject()) ? Canvas::Of(dd->gameObject())->scaleFactor() : 1.0f);
        for (int i = 0; i < static_cast<int>(dd->options.size()); ++i)
        {
            Rect row = ToTopLeft(dd->RowRect(i));
            if (i == dd->value())
                dl->AddRectFilled({row.x, row.y}, {row.xMax(), row.yMax()}, IM_COL32(200, 220, 245, 255));
            Rect inset{row.x + 8.0f, row.y, row.width - 16.0f, row.height};
            DrawText(dl, dd->options[static_cast<std::size_t>(i)], true, inset, size, {0.2f, 0.2f, 0.2f, 1.0f}, false,
                     TextAnchor::MiddleLeft, false);
        }
        dl->AddRect({list.x, list.y}, {list.xMax(), list.yMax()}, IM_COL32(120, 120, 120, 255));
    }
}

void UiDrawer::DrawImmediate(ImDrawList* dl)
{
    for (const GuiItem& item : GUI::items())
    {
        // These rectangles already have y down, so they are used without a flip.
        const Rect& r = item.rect;
        ImVec2 a{r.x, r.y}, b{r.xMax(), r.yMax()};
        Rect inner{r.x + 4.0f, r.y + 2.0f, r.width - 8.0f, r.height - 4.0f};
        switch (item.kind)
        {
        case GuiItemKind::Label:
            // A label has no frame, so its text gets the full rectangle instead of the padded one.
            inner = r;
            break;
        case GuiItemKind::Box:
            dl->AddRectFilled(a, b, IM_COL32(30, 30, 30, 180), 3.0f);
            break;
        case GuiItemKind::Button:
            dl->AddRectFilled(a, b, IM_COL32(70, 70, 70, 220), 3.0f);
            dl->AddRect(a, b, IM_COL32(140, 140, 140, 255), 3.0f);
            break;
        case GuiItemKind::Window:
            dl->AddRectFilled(a, b, IM_COL32(25, 25, 25, 210), 4.0f);
            // Limits the text to a title strip at the top of the window.
            inner.height = 20.0f;
            break;
        }
        DrawText(dl, item.text, item.style.richText, inner, static_cast<float>(item.style.fontSize),
                 item.style.textColor, false, item.style.alignment, item.style.wordWrap);
    }
}

void UiDrawer::DrawToast(ImDrawList* dl)
{
    std::string text = Toast::current();
    if (text.empty())
        return;
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    // The text grows with the screen: 1080 pixels high gives about 34.6, and below 500 the minimum
    // of 16 applies.
    float size = std::max(16.0f, h * 0.032f);
    float maxWidth = w * 0.8f;
    float textW = 0.0f, textH = 0.0f;
    // A first layout only measures. Aligning it to the upper left of a box at 0, 0 makes the
    // furthest right and bottom edges of the pieces the text's width and height.
    for (const PlacedText& p :
         Layout(ParseRichText(text), {0, 0, maxWidth, 0}, size, Color::white(), false, TextAnchor::UpperLeft, true))
    {
        textW = std::max(textW, p.x + MeasureText(p.text, p.size, p.bold));
        textH = std::max(textH, p.y + p.size);
    }
    // A pixel of slack: laid out again at exactly its measured width, the last word could wrap.
    float boxW = std::min(maxWidth, std::ceil(textW) + 1.0f) + size;
    // Subtracting the text height makes a longer message grow upwards, while the bottom edge stays
    // at 85% of the screen height plus 0.6 of the text size.
    Rect box{(w - boxW) * 0.5f, h * 0.85f - textH, boxW, textH + size * 0.6f};
    dl->AddRectFilled({box.x, box.y}, {box.xMax(), box.yMax()}, IM_COL32(20, 20, 20, 200), size * 0.4f);
    // Half a text size of padding on either side uses up the extra size added to the box's width,
    // leaving the measured width for the text.
    DrawText(dl, text, true, {box.x + size * 0.5f, box.y + size * 0.3f, box.width - size, textH}, size, Color::white(),
             false, TextAnchor::UpperCenter, true);
}

void UiDrawer::DrawFrameGl(float deltaSeconds)
{
#ifdef LAVOURA_UI_HAS_RENDER
    // Makes this context current first, because the back end's calls act on whichever one is.
    EnsureFonts();
    if (!glReady_)
    {
        ImGui_ImplOpenGL3_Init("#version 330 core");
        glReady_ = true;
    }
    // Uploads the font atlas on first use; must come before the frame so draw commands carry its texture.
    ImGui_ImplOpenGL3_NewFrame();
    BuildFrame(deltaSeconds);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
#else
    BuildFrame(deltaSeconds);
#endif
}

void UiDrawer::BuildFrame(float deltaSeconds)
{
    EnsureFonts();
    ImGuiIO& io = ImGui::GetIO();
    // At least one pixel each way, so a minimised window does not give ImGui an empty display.
    io.DisplaySize = {static_cast<float>(std::max(1, Screen::width)), static_cast<float>(std::max(1, Screen::height))};
    // ImGui expects time to advance between frames, so a zero or negative step is replaced by a
    // sixtieth of a second.
    io.DeltaTime = deltaSeconds > 0.0f ? deltaSeconds : 1.0f / 60.0f;
    ImGui::NewFrame();
    // The foreground list needs no ImGui window and is drawn above any there are.
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    DrawCanvases(dl);
    DrawImmediate(dl);
    DrawToast(dl);
    // Completes the draw data that DrawFrameGl hands to the back end.
    ImGui::Render();
}

void UiDrawer::ShutdownGl()
{
#ifdef LAVOURA_UI_HAS_RENDER
    // Nothing happens unless the back end is running, so a call before destruction and the
    // destructor's own call do not conflict.
    if (!glReady_)
        return;
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_Shutdown();
    glReady_ = false;
#endif
}
} // namespace engine
