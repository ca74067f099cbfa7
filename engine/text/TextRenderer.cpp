/*
 * Lays text out in lines and draws it into an image. Arrange turns the text into coloured runs,
 * Split cuts these into words, spaces and breaks, and ArrangeAt feeds them to a LineBuilder and
 * measures the finished lines; best fit repeats this at different sizes. Render takes that layout,
 * fetches the face again at the size it settled on, and blends each fragment. Layout positions
 * start at the line's left edge and the top of the text; Render adds alignment and margins.
 */
#include "engine/text/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/text/TextMarkup.h"

namespace engine {

namespace {

struct Piece {
    enum Kind { Word, Space, Break } kind;
    std::string text;
    Color32 color;
    bool joinsPrevious = false;  // a word piece glued to the one before it (a colour change inside a word)
};

// lastWasWord outlives a run, so "ab" in red followed by "cd" in blue gives two word pieces with
// the second marked as joined. A space or a line break clears it.
std::vector<Piece> Split(const std::vector<TextMarkup::Run>& runs) {
    std::vector<Piece> pieces;
    bool lastWasWord = false;
    for (const auto& run : runs) {
        size_t i = 0;
        const std::string& t = run.text;
        while (i < t.size()) {
            if (t[i] == '\r') {
                // A carriage return draws nothing: "\r\n" breaks the line once.
                ++i;
            } else if (t[i] == '\n') {
                pieces.push_back({Piece::Break, {}, run.color});
                lastWasWord = false;
                ++i;
            } else if (t[i] == ' ') {
                size_t j = i;
                while (j < t.size() && t[j] == ' ')
                    ++j;
                pieces.push_back({Piece::Space, t.substr(i, j - i), run.color});
                lastWasWord = false;
                i = j;
            } else {
                size_t j = i;
                while (j < t.size() && t[j] != ' ' && t[j] != '\n' && t[j] != '\r')
                    ++j;
                pieces.push_back({Piece::Word, t.substr(i, j - i), run.color, lastWasWord});
                lastWasWord = true;
                i = j;
            }
        }
    }
    return pieces;
}

// Steps past the first byte and the continuation bytes (10xxxxxx) after it, so a cut does not land
// inside a character.
size_t Utf8Next(const std::string& s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
        ++i;
    return i;
}

// Builds lines as lists of (text, colour) parts; positions are set afterwards from the whole line's measure.
class LineBuilder {
public:
    LineBuilder(FontFace& face, int maxWidth, bool wrap) : face_(face), maxWidth_(wrap ? maxWidth : 0) {
        // There is at least one line from the start, even for empty text, which the height sum in
        // ArrangeAt relies on.
        lines_.emplace_back();
    }

    void Break() {
        lines_.emplace_back();
        text_.clear();
        spaces_.clear();
    }
    // Spaces wait until the next word shows whether they stay on the line. Only pointers are kept,
    // so the pieces must outlive the builder.
    void Space(const Piece& p) { spaces_.push_back(&p); }
    // Widths are measured on the whole line so far, as it will be drawn, so kerning between pieces counts.
    void Word(const std::vector<const Piece*>& word) {
        std::string spaces, joined;
        for (const Piece* p : spaces_)
            spaces += p->text;
        for (const Piece* p : word)
            joined += p->text;
        bool lineEmpty = lines_.back().fragments.empty();
        // With a limit of 100, a line measuring 60 that would reach 110 with the space and the
        // next word is broken here. Break drops the waiting spaces, so the new line starts with
        // the word.
        if (maxWidth_ > 0 && !lineEmpty && face_.Measure(text_ + spaces + joined) > maxWidth_) {
            Break();
        } else {
            for (const Piece* p : spaces_)
                Put(p->text, p->color);
        }
        spaces_.clear();
        // This can only be true for a word at the start of a line, perhaps after leading spaces:
        // otherwise the check above has already found that it fits.
        if (maxWidth_ > 0 && face_.Measure(text_ + joined) > maxWidth_) {
            for (const Piece* p : word)
                PutByCharacters(*p);
            return;
        }
        for (const Piece* p : word)
            Put(p->text, p->color);
    }
    std::vector<TextRenderer::Line>& Lines() { return lines_; }

private:
    void Put(const std::string& text, Color32 color) {
        auto& frags = lines_.back().fragments;
        if (!frags.empty() && frags.back().color == color) {
            frags.back().text += text;
        } else {
            frags.push_back({text, color, 0});
        }
        text_ += text;
    }
    // A word wider than the box is broken between characters rather than left to overflow.
    void PutByCharacters(const Piece& p) {
        size_t i = 0;
        while (i < p.text.size()) {
            size_t next = Utf8Next(p.text, i);
            std::string ch = p.text.substr(i, next - i);
            // An empty line takes its character whatever the width, so a box narrower than one
            // glyph still gets one character per line.
            if (!text_.empty() && face_.Measure(text_ + ch) > maxWidth_) Break();
            Put(ch, p.color);
            i = next;
        }
    }

    FontFace& face_;
    int maxWidth_;
    std::string text_;
    std::vector<const Piece*> spaces_;
    std::vector<TextRenderer::Line> lines_;
};

TextRenderer::Layout ArrangeAt(const std::vector<Piece>& pieces, FontFace& face, const TextRenderer::Settings& s,
                               int width) {
    LineBuilder builder(face, width, s.wrap);
    std::vector<const Piece*> word;
    // Joined pieces are gathered into one word and handed over together, so a colour change inside
    // a word gives no place to wrap.
    auto flush = [&] {
        if (!word.empty()) builder.Word(word);
        word.clear();
    };
    for (const Piece& p : pieces) {
        if (p.kind == Piece::Word) {
            if (!p.joinsPrevious) flush();
            word.push_back(&p);
            continue;
        }
        flush();
        if (p.kind == Piece::Space) {
            builder.Space(p);
        } else {
            builder.Break();
        }
    }
    flush();

    TextRenderer::Layout layout;
    layout.fontSize = face.Size();
    layout.lines = std::move(builder.Lines());
    int lineHeight = static_cast<int>(std::lround(face.LineSkip() * s.lineSpacing));
    std::string prefix;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        auto& line = layout.lines[i];
        // Trailing spaces do not count towards the width, so aligned lines line up on their last visible glyph.
        while (!line.fragments.empty()) {
            std::string& last = line.fragments.back().text;
            size_t end = last.find_last_not_of(' ');
            if (end == std::string::npos) {
                line.fragments.pop_back();
                continue;
            }
            last.resize(end + 1);
            break;
        }
        prefix.clear();
        for (auto& f : line.fragments) {
            f.x = face.Measure(prefix);
            prefix += f.text;
        }
        line.width = face.Measure(prefix);
        line.y = static_cast<int>(i) * lineHeight;
        layout.width = std::max(layout.width, line.width);
    }
    // The last line counts with the face's own height, not the line step: three lines at a step of
    // 20 and a height of 18 make 2 * 20 + 18 = 58.
    layout.height = static_cast<int>(layout.lines.size() - 1) * lineHeight + face.Height();
    return layout;
}

bool Fits(const TextRenderer::Layout& layout, int width, int height) {
    return (height <= 0 || layout.height <= height) && (width <= 0 || layout.width <= width);
}

// Draws white coverage tinted with the colour over what the picture already holds.
void Blend(Image& dst, const Image& glyphs, int ox, int oy, Color32 tint) {
    for (int y = 0; y < glyphs.Height(); ++y) {
        int dy = oy + y;
        if (dy < 0 || dy >= dst.Height()) continue;
        for (int x = 0; x < glyphs.Width(); ++x) {
            int dx = ox + x;
            if (dx < 0 || dx >= dst.Width()) continue;
            int sa = glyphs.At(x, y)[3] * tint.a / 255;
            if (sa == 0) continue;
            uint8_t* d = dst.At(dx, dy);
            int da = d[3];
            int outA = sa + da * (255 - sa) / 255;
            if (outA == 0) continue;
            const uint8_t src[3] = {tint.r, tint.g, tint.b};
            for (int c = 0; c < 3; ++c) {
                // The picture holds straight alpha, so the weighted sum is divided by the combined
                // alpha. White at sa 128 over opaque black gives outA 128 + 127 = 255 and a
                // channel of 255 * 128 / 255 = 128.
                d[c] = static_cast<uint8_t>((src[c] * sa + d[c] * da * (255 - sa) / 255) / outA);
            }
            d[3] = static_cast<uint8_t>(outA);
        }
    }
}

Color32 Scaled(Color32 c, uint8_t alpha) {
    return {c.r, c.g, c.b, static_cast<uint8_t>(c.a * alpha / 255)};
}

}  // namespace

TextRenderer::Layout TextRenderer::Arrange(std::string_view text, const Settings& s, int width, int height,
                                           FontLibrary& fonts) {
    std::vector<TextMarkup::Run> runs =
        s.richText ? TextMarkup::Parse(text, s.color) : std::vector<TextMarkup::Run>{{std::string(text), s.color}};
    std::vector<Piece> pieces = Split(runs);
    if (!s.bestFit) {
        FontFace* face = fonts.Get(s.font, s.size, s.style);
        return face ? ArrangeAt(pieces, *face, s, width) : Layout{};
    }
    // Best fit: the largest size between the bounds whose layout fits the box.
    int lo = std::max(1, std::min(s.minSize, s.maxSize)), hi = std::max(lo, s.maxSize);
    Layout best;
    // Binary search, which assumes that a size fits when a larger one does. From 10 to 40, with 22
    // as the largest fit, it tries 25, 17, 21, 23 and 22.
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        FontFace* face = fonts.Get(s.font, mid, s.style);
        if (!face) return Layout{};
        Layout l = ArrangeAt(pieces, *face, s, width);
        if (Fits(l, width, height)) {
            best = std::move(l);
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // When no size fitted, the smallest is used and the text overflows the box.
    if (best.fontSize == 0) {
        FontFace* face = fonts.Get(s.font, std::max(1, std::min(s.minSize, s.maxSize)), s.style);
        if (face) best = ArrangeAt(pieces, *face, s, width);
    }
    return best;
}

Image TextRenderer::Render(std::string_view text, const Settings& s, int width, int height, FontLibrary& fonts) {
    Layout layout = Arrange(text, s, width, height, fonts);
    FontFace* face = layout.fontSize > 0 ? fonts.Get(s.font, layout.fontSize, s.style) : nullptr;
    int outline = s.outline ? std::max(std::abs(s.outline->x), std::abs(s.outline->y)) : 0;
    int shadowX = s.shadow ? s.shadow->x : 0, shadowY = s.shadow ? -s.shadow->y : 0;  // picture rows go down
    // The picture grows on the side the shadow falls on: a shadow of (3, -2) goes 3 right and 2
    // down, adding 3 to the right margin and 2 to the bottom. Margins count only along a dimension
    // that was not given.
    int marginLeft = outline + std::max(0, -shadowX), marginTop = outline + std::max(0, -shadowY);
    int marginRight = outline + std::max(0, shadowX), marginBottom = outline + std::max(0, shadowY);
    int w = width > 0 ? width : layout.width + marginLeft + marginRight;
    int h = height > 0 ? height : layout.height + marginTop + marginBottom;
    Image image(w, h);
    if (!face || image.Empty()) return image;
    // Alignment values run row by row through a 3 x 3 grid: 5 gives column 2 and row 1,
    // right-aligned and vertically centred.
    int column = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
    int innerW = width > 0 ? w : layout.width, innerH = height > 0 ? h : layout.height;
    int originX = width > 0 ? 0 : marginLeft, originY = height > 0 ? 0 : marginTop;
    int top = originY + (row == 0 ? 0 : row == 1 ? (innerH - layout.height) / 2 : innerH - layout.height);
    for (const Line& line : layout.lines) {
        int left = originX + (column == 0 ? 0 : column == 1 ? (innerW - line.width) / 2 : innerW - line.width);
        for (const Fragment& f : line.fragments) {
            int x = left + f.x, y = top + line.y;
            Image glyphs = face->Render(f.text);
            // Shadow first, outline next, glyphs last, so each layer covers the one below. Shadow
            // and outline are scaled by the text's own alpha, so faded text fades them too.
            if (s.shadow) Blend(image, glyphs, x + shadowX, y + shadowY, Scaled(s.shadow->color, f.color.a));
            if (outline > 0) {
                Image wide = face->Render(f.text, outline);
                // The outlined picture is larger by the outline on each side, so it is shifted
                // back to stay centred on the glyphs.
                Blend(image, wide, x - outline, y - outline, Scaled(s.outline->color, f.color.a));
            }
            Blend(image, glyphs, x, y, f.color);
        }
    }
    return image;
}

}  // namespace engine
