// The grid fields: each change keeps spacing and number of lines consistent with the range.
#include <cmath>
#include <string>

#include "engine/ascii_case.h"
#include "plot/number_reading.h"
#include "rules/grid_fields.h"
#include "rules/num_string.h"
#include "window/frm_zephyl.h"
#include "window/toolkit/text_box.h"

namespace {

bool EndsWithOpenPart(const std::string& text) {
    return !text.empty() && (text.back() == 'E' || text.back() == '-');
}

// The range is held in single precision before it divides.
float RangeOf(double minimum, double maximum) {
    return static_cast<float>(maximum - minimum);
}

}  // namespace

double FrmZephyl::FieldNumber(int index) const {
    return LeadingNumber(Text1[index]->Text());
}

void FrmZephyl::Text1_KeyPress(int Index, int16_t& KeyAscii) {
    KeyAscii = CheckNum(KeyAscii, Text1[Index]->Text());
}

void FrmZephyl::Text1_Change(int Index) {
    if (updatingFields) return;
    TextBox& field = *Text1[Index];
    if (field.Text().empty()) return;
    field.SetText(AsciiUpperCase(field.Text()));
    const std::string text = field.Text();
    if (EndsWithOpenPart(text)) {
        field.SetSelStart(static_cast<int>(text.size()));
        return;
    }
    const bool hasExponent = text.find('E') != std::string::npos;
    if (hasExponent) {
        if (const auto expanded = ExpandExponent(text)) field.SetText(*expanded);
    }
    const float xRange = RangeOf(FieldNumber(kXMin), FieldNumber(kXMax));
    const float yRange = RangeOf(FieldNumber(kYMin), FieldNumber(kYMax));
    updatingFields = true;
    UpdateLinkedFields(Index, xRange, yRange);
    if (hasExponent) field.SetText(text);
    updatingFields = false;
    field.SetSelStart(static_cast<int>(field.Text().size()));
}

void FrmZephyl::UpdateLinkedFields(int index, float xRange, float yRange) {
    switch (index) {
        case kXMin:
        case kXMax:
            if (FieldNumber(kXMax) > FieldNumber(kXMin)) {
                return WriteSpacing(kXSpacing, xRange, kXLines);
            }
            return Text1[kXSpacing]->SetText("");
        case kYMin:
        case kYMax:
            if (FieldNumber(kYMax) > FieldNumber(kYMin)) {
                return WriteSpacing(kYSpacing, yRange, kYLines);
            }
            return Text1[kYSpacing]->SetText("");
        case kXSpacing:
            if (FieldNumber(kXSpacing) <= 0) return Text1[kXLines]->SetText("");
            if (const auto s = ParseWholeNumber(Text1[kXSpacing]->Text())) {
                WriteLinesFromSpacing(kXLines, xRange, *s);
            }
            return;
        case kYSpacing:
            if (FieldNumber(kYSpacing) <= 0) return Text1[kYLines]->SetText("");
            return WriteLinesFromSpacing(kYLines, yRange, FieldNumber(kYSpacing));
        case kXLines:
            return RewriteLines(kXLines, kXSpacing, xRange);
        case kYLines:
            return RewriteLines(kYLines, kYSpacing, yRange);
        default:
            return;
    }
}

// Spacing from the range and the number of lines, when there are at least two lines.
void FrmZephyl::WriteSpacing(int spacingIndex, float range, int linesIndex) {
    const double lines = FieldNumber(linesIndex);
    if (lines >= 2) {
        Text1[spacingIndex]->SetText(NumString(range / (lines - 1), 0, 0));
    } else {
        Text1[spacingIndex]->SetText("");
    }
}

// Number of lines from the range and the spacing; a count that does not fit keeps the field.
void FrmZephyl::WriteLinesFromSpacing(int linesIndex, float range, double spacing) {
    const std::optional<int16_t> count = CountOf(range / spacing);
    if (!count || *count == INT16_MAX) return;
    Text1[linesIndex]->SetText(std::to_string(*count + 1));
}

// The number of lines becomes a whole number at once, then sets the spacing.
void FrmZephyl::RewriteLines(int linesIndex, int spacingIndex, float range) {
    if (const auto count = CountOf(FieldNumber(linesIndex))) {
        Text1[linesIndex]->SetText(std::to_string(*count));
    }
    const double lines = FieldNumber(linesIndex);
    if (lines >= 2) Text1[spacingIndex]->SetText(NumString(range / (lines - 1), 0, 0));
}
