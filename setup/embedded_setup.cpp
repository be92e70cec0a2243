/*
 * Carries a setup's text inside exported pictures and gets it back out. A PNG takes it as a text
 * chunk, an SVG as an element under its root, and a PDF through an XMP packet that SetupXmp
 * builds. On reading, the first bytes decide the format, the matching search pulls out the text,
 * and ReadSetup parses it; bytes of no such format go to ReadSetup as they are. Writers and
 * readers share the same marker constants, so a changed marker makes files written earlier
 * unreadable as carriers.
 */
#include "setup/embedded_setup.h"

#include <zlib.h>

#include <array>
#include <cstdint>

namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::string_view kPdfSignature = "%PDF-";
constexpr std::size_t kChunkFraming = 12;  // length, type and CRC around a chunk's data
constexpr std::string_view kTextChunk = "iTXt";
constexpr std::string_view kImageDataChunk = "IDAT";
// The setup's element in the XMP packet, in the program's own namespace.
constexpr std::string_view kXmpOpen = "<zephyl:setup>";
constexpr std::string_view kXmpClose = "</zephyl:setup>";
// The reader looks for this exact text, so attribute, quotes and spacing all count.
constexpr std::string_view kSvgOpen = "<zephyl-setup xmlns=\"urn:x-zephyl:setup\">";
constexpr std::string_view kSvgClose = "</zephyl-setup>";

// The caller must make sure that four bytes exist from `at` on. The unsigned cast keeps bytes
// above 127 from being sign-extended over the higher ones. Bytes 00 00 01 02 give 258.
uint32_t BigEndian(std::string_view bytes, std::size_t at) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void AppendBigEndian(std::string& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(value >> shift));
}

std::string Chunk(std::string_view type, std::string_view data) {
    std::string chunk;
    AppendBigEndian(chunk, static_cast<uint32_t>(data.size()));
    chunk.append(type).append(data);
    // The checksum covers type and data but not the length field, hence the skip of 4 bytes.
    const auto* typeAndData = reinterpret_cast<const Bytef*>(chunk.data() + 4);
    AppendBigEndian(
        chunk, static_cast<uint32_t>(crc32(0, typeAndData, static_cast<uInt>(chunk.size() - 4))));
    return chunk;
}

// Keyword, then no compression, no language tag and no translated keyword, then the UTF-8 text.
std::string SetupTextChunkData(std::string_view text) {
    std::string data(kEmbeddedSetupKey);
    // The zeros are the keyword's end, the compression flag, the compression method, and the ends
    // of the empty language tag and translated keyword. The explicit 5 is needed because a view
    // made from the literal alone would stop at the first zero.
    data.append(std::string_view("\0\0\0\0\0", 5)).append(text);
    return data;
}

std::optional<std::string> PngSetupText(std::string_view png) {
    // With an empty text this is just the prefix a setup chunk begins with, so writer and reader
    // cannot drift apart.
    const std::string wanted = SetupTextChunkData("");
    std::size_t at = kPngSignature.size();
    while (at + kChunkFraming <= png.size()) {
        const std::size_t length = BigEndian(png, at);
        // The loop condition guarantees that this subtraction does not wrap. A length reaching
        // past the end of the bytes ends the search.
        if (length > png.size() - at - kChunkFraming) return std::nullopt;
        const std::string_view type = png.substr(at + 4, 4);
        const std::string_view data = png.substr(at + 8, length);
        if (type == kImageDataChunk) return std::nullopt;  // the text chunks come before
        if (type == kTextChunk && data.starts_with(wanted)) {
            return std::string(data.substr(wanted.size()));
        }
        at += kChunkFraming + length;
    }
    return std::nullopt;
}

std::string XmlEscaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    // Going character by character means the "&" of an inserted entity is not escaped again.
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// The five entities XML predefines; an element that holds another reference, or a bare "&", is no
// setup of ours.
std::optional<std::string> XmlUnescaped(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, char>, 5> kEntities{
        {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}}};
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != '&') {
            plain += text[at++];
            continue;
        }
        bool known = false;
        for (const auto& [entity, c] : kEntities) {
            if (text.substr(at).starts_with(entity)) {
                plain += c;
                // Skipping the whole entity decodes one level only: "&amp;lt;" becomes "&lt;", not
                // "<".
                at += entity.size();
                known = true;
                break;
            }
        }
        if (!known) return std::nullopt;
    }
    return plain;
}

std::optional<std::string> ElementText(std::string_view bytes, std::string_view open,
                                       std::string_view close) {
    const std::size_t start = bytes.find(open);
    if (start == std::string_view::npos) return std::nullopt;
    const std::size_t textStart = start + open.size();
    // Escaped text holds no "<", so the first closing tag after the opening one is the element's
    // own.
    const std::size_t end = bytes.find(close, textStart);
    if (end == std::string_view::npos) return std::nullopt;
    return XmlUnescaped(bytes.substr(textStart, end - textStart));
}

bool IsSvg(std::string_view bytes) {
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    // The root tag may come later than the first "<", as after an XML declaration or a comment.
    return first != std::string_view::npos && bytes.substr(first).starts_with("<") &&
           bytes.find("<svg") != std::string_view::npos;
}

}  // namespace

std::string PngWithSetup(std::string_view png, std::string_view setupText) {
    // The header chunk comes first, of thirteen bytes.
    const std::size_t headerEnd = kPngSignature.size() + kChunkFraming + 13;
    if (!png.starts_with(kPngSignature) || png.size() < headerEnd) return std::string(png);
    std::string carrying(png.substr(0, headerEnd));
    // Right after the header puts the chunk ahead of the image data, where PngSetupText stops
    // looking.
    carrying += Chunk(kTextChunk, SetupTextChunkData(setupText));
    carrying.append(png.substr(headerEnd));
    return carrying;
}

std::string SvgWithSetup(std::string_view svg, std::string_view setupText) {
    const std::size_t root = svg.find("<svg");
    // A missing root passes its npos on, so one test covers both a missing tag and an unclosed
    // one; the picture then comes back unchanged.
    const std::size_t rootEnd = root == std::string_view::npos ? root : svg.find('>', root);
    if (rootEnd == std::string_view::npos) return std::string(svg);
    std::string carrying(svg.substr(0, rootEnd + 1));
    carrying.append("\n<metadata>").append(kSvgOpen).append(XmlEscaped(setupText));
    carrying.append(kSvgClose).append("</metadata>");
    carrying.append(svg.substr(rootEnd + 1));
    return carrying;
}

std::string SetupXmp(std::string_view title, std::string_view setupText) {
    std::string xmp =
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
        " xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:zephyl=\"";
    // The prefix declared here must be the one used in kXmpOpen, or the packet is not well-formed
    // XML.
    xmp.append(kEmbeddedSetupNamespace).append("\">\n");
    xmp.append("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">")
        .append(XmlEscaped(title))
        .append("</rdf:li></rdf:Alt></dc:title>\n");
    xmp.append("<xmp:CreatorTool>Zephyl</xmp:CreatorTool>\n");
    xmp.append(kXmpOpen).append(XmlEscaped(setupText)).append(kXmpClose).append("\n");
    xmp.append("</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"r\"?>");
    return xmp;
}

bool MayCarrySetup(std::string_view bytes) {
    // EmbeddedSetupText tests for the same three formats, so a new one has to be added in both
    // places.
    return bytes.starts_with(kPngSignature) || bytes.starts_with(kPdfSignature) || IsSvg(bytes);
}

std::optional<std::string> EmbeddedSetupText(std::string_view bytes) {
    if (bytes.starts_with(kPngSignature)) return PngSetupText(bytes);
    // This searches the raw bytes, so the packet is found only if it is stored uncompressed in the
    // PDF.
    if (bytes.starts_with(kPdfSignature)) return ElementText(bytes, kXmpOpen, kXmpClose);
    if (IsSvg(bytes)) return ElementText(bytes, kSvgOpen, kSvgClose);
    return std::nullopt;
}

SetupReading ReadSetupOrCarried(std::string_view bytes) {
    if (!MayCarrySetup(bytes)) return ReadSetup(bytes);
    // A picture without a setup gets its own message instead of being parsed as setup text.
    if (const std::optional<std::string> text = EmbeddedSetupText(bytes)) return ReadSetup(*text);
    SetupReading reading;
    reading.problem = "holds no setup";
    return reading;
}
