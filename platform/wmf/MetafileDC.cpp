/*
 * Turns drawing calls into metafile bytes. Each recorded call builds a Record of 16-bit words, and
 * Append writes it to m_records behind its size and function. Calls that set state also go on to
 * CDC with their unclamped values, so that the base class can still answer queries such as the
 * font MeasureText needs. Pens, brushes and fonts share one slot table, whose numbering must match
 * the player's. Close adds the end record and builds the header last, because its sizes depend on
 * all the records.
 */
#include "platform/wmf/MetafileDC.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Holds a value at the nearer end of the 16-bit range instead of letting it wrap: 40000 becomes
// 32767, where a plain cast would give -25536.
int16_t Clamp16(int value) {
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

void PutWord(Bytes& out, uint16_t w) {
    out.push_back(static_cast<uint8_t>(w & 0xFFu));
    out.push_back(static_cast<uint8_t>(w >> 8));
}

void PutLong(Bytes& out, uint32_t v) {
    PutWord(out, static_cast<uint16_t>(v & 0xFFFFu));
    PutWord(out, static_cast<uint16_t>(v >> 16));
}

// Every record starts with its size in words (32 bits) and its function.
constexpr uint32_t kRecordHeadWords = 3;

} // namespace

CMetaFileDC::Record& CMetaFileDC::Record::Word(int value) {
    m_words.push_back(static_cast<uint16_t>(Clamp16(value)));
    return *this;
}

// Low word first and without clamping, so that a colour or raster operation keeps all 32 bits.
CMetaFileDC::Record& CMetaFileDC::Record::Long(uint32_t value) {
    m_words.push_back(static_cast<uint16_t>(value & 0xFFFFu));
    m_words.push_back(static_cast<uint16_t>(value >> 16));
    return *this;
}

// Packs two bytes to a word, the first in the low half, so that PutWord later writes them in their
// original order. An odd last byte is paired with zero: "abc" becomes 0x6261, 0x0063.
CMetaFileDC::Record& CMetaFileDC::Record::Text(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); i += 2) {
        const auto lo = static_cast<uint8_t>(bytes[i]);
        const auto hi = i + 1 < bytes.size() ? static_cast<uint8_t>(bytes[i + 1]) : uint8_t{0};
        m_words.push_back(static_cast<uint16_t>(lo | (hi << 8)));
    }
    return *this;
}

CMetaFileDC::CMetaFileDC() = default;

void CMetaFileDC::Append(const Record& record) {
    if (m_closed) {
        return;
    }
    // The size includes the head itself: a record with two parameter words is 5 words long, the
    // end record 3.
    const auto words = static_cast<uint32_t>(kRecordHeadWords + record.Words().size());
    PutLong(m_records, words);
    PutWord(m_records, record.Function());
    for (uint16_t w : record.Words()) {
        PutWord(m_records, w);
    }
    m_maxRecordWords = std::max(m_maxRecordWords, words);
}

// Reuses the lowest freed slot and grows the table only when all are taken. The table never
// shrinks, so its size is the highest number of objects held at once, which Close puts in the
// header.
uint16_t CMetaFileDC::AllocateSlot() {
    const auto free = std::find(m_slotsInUse.begin(), m_slotsInUse.end(), false);
    if (free != m_slotsInUse.end()) {
        *free = true;
        return static_cast<uint16_t>(free - m_slotsInUse.begin());
    }
    m_slotsInUse.push_back(true);
    return static_cast<uint16_t>(m_slotsInUse.size() - 1);
}

void CMetaFileDC::SelectNewObject(const Record& create, std::optional<uint16_t>& selectedSlot) {
    // Leaves before a slot is taken: one claimed after Close could enlarge the table and change
    // the header that a second Close returns.
    if (m_closed) {
        return;
    }
    // The player puts a created object in the lowest free slot, as we do.
    const uint16_t slot = AllocateSlot();
    Append(create);
    Append(Record(wmf::META_SELECTOBJECT).Word(slot));
    // The old object goes only after the new one is selected, as a selected object must not be
    // deleted. Both exist for a moment, so pens alone alternate: the first takes slot 0, the
    // second takes 1 and frees 0, the third takes 0 again.
    if (selectedSlot) {
        Append(Record(wmf::META_DELETEOBJECT).Word(*selectedSlot));
        m_slotsInUse[*selectedSlot] = false;
    }
    selectedSlot = slot;
}

int CMetaFileDC::SetMapMode(int mode) {
    Append(Record(wmf::META_SETMAPMODE).Word(mode));
    return CDC::SetMapMode(mode);
}

// Points and extents are stored y before x.
CSize CMetaFileDC::SetWindowExt(int cx, int cy) {
    Append(Record(wmf::META_SETWINDOWEXT).Word(cy).Word(cx));
    return CDC::SetWindowExt(cx, cy);
}

CPoint CMetaFileDC::SetWindowOrg(int x, int y) {
    Append(Record(wmf::META_SETWINDOWORG).Word(y).Word(x));
    return CDC::SetWindowOrg(x, y);
}

CSize CMetaFileDC::SetViewportExt(int cx, int cy) {
    Append(Record(wmf::META_SETVIEWPORTEXT).Word(cy).Word(cx));
    return CDC::SetViewportExt(cx, cy);
}

CPoint CMetaFileDC::SetViewportOrg(int x, int y) {
    Append(Record(wmf::META_SETVIEWPORTORG).Word(y).Word(x));
    return CDC::SetViewportOrg(x, y);
}

CPen CMetaFileDC::SelectObject(const CPen& pen) {
    // LOGPEN: style, width as a point (its y is not used), colour.
    Record create(wmf::META_CREATEPENINDIRECT);
    create.Word(pen.style).Word(pen.width).Word(0).Long(pen.color);
    SelectNewObject(create, m_penSlot);
    return CDC::SelectObject(pen);
}

CBrush CMetaFileDC::SelectObject(const CBrush& brush) {
    // LOGBRUSH: a solid brush (style 0) of the colour, no hatch.
    Record create(wmf::META_CREATEBRUSHINDIRECT);
    create.Word(0).Long(brush.color).Word(0);
    SelectNewObject(create, m_brushSlot);
    return CDC::SelectObject(brush);
}

CFont CMetaFileDC::SelectObject(const CFont& font) {
    // LOGFONT: five 16-bit fields, eight bytes, then the face name with its
    // terminating zero, padded to a whole word.
    Record create(wmf::META_CREATEFONTINDIRECT);
    create.Word(font.height)
        .Word(font.width)
        .Word(font.escapement)
        .Word(font.orientation)
        .Word(font.weight);
    std::string bytes;
    for (unsigned char b :
         {font.italic, font.underline, font.strikeOut, font.charSet, font.outPrecision,
          font.clipPrecision, font.quality, font.pitchAndFamily}) {
        bytes.push_back(static_cast<char>(b));
    }
    // Cut to 31 bytes to leave room for the zero. "Arial" gives 8 + 5 + 1 = 14 bytes, or 7 words;
    // with the five fields and the head the record is 15 words.
    std::string face = font.faceName.substr(0, wmf::kFaceNameBytes - 1);
    face.push_back('\0');
    create.Text(bytes + face);
    SelectNewObject(create, m_fontSlot);
    return CDC::SelectObject(font);
}

int CMetaFileDC::SetBkMode(int mode) {
    Append(Record(wmf::META_SETBKMODE).Word(mode));
    return CDC::SetBkMode(mode);
}

COLORREF CMetaFileDC::SetTextColor(COLORREF color) {
    Append(Record(wmf::META_SETTEXTCOLOR).Long(color));
    return CDC::SetTextColor(color);
}

COLORREF CMetaFileDC::SetBkColor(COLORREF color) {
    Append(Record(wmf::META_SETBKCOLOR).Long(color));
    return CDC::SetBkColor(color);
}

unsigned CMetaFileDC::SetTextAlign(unsigned flags) {
    Append(Record(wmf::META_SETTEXTALIGN).Word(static_cast<int>(flags & 0xFFFFu)));
    return CDC::SetTextAlign(flags);
}

int CMetaFileDC::SetROP2(int mode) {
    Append(Record(wmf::META_SETROP2).Word(mode));
    return CDC::SetROP2(mode);
}

CPoint CMetaFileDC::MoveTo(int x, int y) {
    Append(Record(wmf::META_MOVETO).Word(y).Word(x));
    return CDC::MoveTo(x, y);
}

bool CMetaFileDC::LineTo(int x, int y) {
    Append(Record(wmf::META_LINETO).Word(y).Word(x));
    // The record already holds the line, so the base class is only told the new current position.
    CDC::MoveTo(x, y);
    return true;
}

bool CMetaFileDC::TextOut(int x, int y, const std::string& text) {
    // A text record counts its characters in 16 bits.
    const std::string shown = text.substr(0, 0x7FFF);
    // The count leaves out the padding byte that Text may add, so a player can tell it from the
    // string.
    Append(
        Record(wmf::META_TEXTOUT).Word(static_cast<int>(shown.size())).Text(shown).Word(y).Word(x));
    return true;
}

bool CMetaFileDC::PatBlt(int x, int y, int width, int height, unsigned long rop) {
    Append(Record(wmf::META_PATBLT)
               .Long(static_cast<uint32_t>(rop))
               .Word(height)
               .Word(width)
               .Word(y)
               .Word(x));
    return true;
}

// Gives 0 for every index, so a caller must not divide by a resolution it gets here.
int CMetaFileDC::GetDeviceCaps(int) const {
    return 0;
}

CRect CMetaFileDC::GetClipBox() const {
    return CRect(-32768, -32768, 32767, 32767);
}

CSize CMetaFileDC::MeasureText(const std::string& text) const {
    // A font height may be negative, hence the absolute value. Multiplying before dividing keeps
    // the fraction to the end: 5 characters at height 12 give 360 / 10 = 36, not 5 * 7 = 35.
    const int h = std::abs(GetCurrentFont().height);
    return {static_cast<int>(text.size()) * h * 6 / 10, h};
}

Bytes CMetaFileDC::Close() {
    if (!m_closed) {
        // Must come before m_closed is set, since Append drops records afterwards.
        Append(Record(wmf::META_EOF));
        m_closed = true;
    }
    Bytes out;
    const auto totalWords = static_cast<uint32_t>(wmf::kHeaderWords + m_records.size() / 2);
    PutWord(out, wmf::kMemoryMetafile);
    PutWord(out, wmf::kHeaderWords);
    PutWord(out, wmf::kVersion);
    PutLong(out, totalWords);
    PutWord(out, static_cast<uint16_t>(m_slotsInUse.size())); // the most objects at once
    PutLong(out, m_maxRecordWords);
    PutWord(out, 0); // no parameters
    out.insert(out.end(), m_records.begin(), m_records.end());
    return out;
}
