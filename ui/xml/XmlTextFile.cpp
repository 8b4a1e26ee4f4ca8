/*
 * Loads a text file as UTF-16 and records each stage as report entries. ReadTextFile measures the
 * file, reads its head and settles the encoding: a byte order mark comes first, then a declaration
 * found by SniffDeclaredEncoding, then a leading "<". It seeks back to just after the mark, and
 * ReadText reads the rest, using the encoding, unit size and flags carried in a Reading. Two-byte
 * units are assembled directly, while other text goes through ConvertToUtf16, after
 * PassesUtf8Check if no encoding is settled yet. Stream failures travel through the thread's last
 * error, so the error entry has to be added before another call replaces it.
 */
#include "ui/xml/XmlTextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/files/Files.h"
#include "platform/system/Errors.h"
#include "platform/text/Text.h"
#include "ui/xml/XmlCharsets.h"
#include "ui/xml/XmlReport.h"
#include "ui/xml/XmlScanner.h"
#include "ui/xml/XmlTagText.h"

namespace xml {

namespace {

// Upper limit for the head of the file; an encoding declared beyond these bytes is not seen by the
// sniffing.
constexpr size_t kFirstRead = 1024;
// Bits cleared before the mark is looked up, so a caller's old mark does not survive while its
// other flags do.
constexpr uint32_t kMarkFlags = kUtf16LeMark | kUtf8Mark | kUtf16BeMark;

// A unitSize of 2 makes ReadText assemble the units itself; 1 sends the bytes through
// ConvertToUtf16. The length tells how many of the three bytes count, so the third byte of a
// two-byte mark is not compared.
struct ByteOrderMark {
    unsigned char bytes[3];
    size_t length;
    const char16_t* encoding;
    uint32_t flag;
    size_t unitSize;
};

constexpr ByteOrderMark kMarks[] = {
    {{0xEF, 0xBB, 0xBF}, 3, u"UTF-8", kUtf8Mark, 1},
    {{0xFF, 0xFE, 0}, 2, u"UTF-16LE", kUtf16LeMark, 2},
    {{0xFE, 0xFF, 0}, 2, u"UTF-16BE", kUtf16BeMark, 2},
};

// Closes the stream on every way out; Close reports whether closing worked.
class Stream {
public:
    explicit Stream(FILE* file) : file_(file) {}
    ~Stream() {
        if (file_) std::fclose(file_);
    }
    // A copy would close the same FILE a second time.
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    FILE* get() const { return file_; }
    // Needs an open stream. The member is nulled before fclose so that the destructor does not
    // close it again, even when closing fails.
    bool Close() {
        FILE* file = file_;
        file_ = nullptr;
        return std::fclose(file) == 0;
    }

private:
    FILE* file_;
};

void RecordStreamError() {
    SetLastError(ErrorFromErrno(errno));
}

// Reads the last error first, since formatting the message could change it. The message is cut at
// its first line break to keep the entry on one line.
void AddFileErrorEntry(std::u16string& report) {
    DWORD code = GetLastError();
    std::u16string message = FormatErrorMessage(code, 100);
    size_t lineEnd = message.find_first_of(u"\r\n");
    if (lineEnd != std::u16string::npos) message.resize(lineEnd);
    AddReportEntry(report, u"file_error", {{u"msg", message}, {u"n", static_cast<int64_t>(code)}});
}

// Reads exactly count bytes; false (last error set) on a short read.
bool ReadBytes(FILE* file, unsigned char* into, size_t count) {
    // A read that merely hits the end of the file leaves errno alone, so it is zeroed here and a
    // short read without a cause is reported as EIO. A count of 0 succeeds.
    errno = 0;
    if (std::fread(into, 1, count, file) == count) return true;
    if (errno == 0) errno = EIO;
    RecordStreamError();
    return false;
}

// An empty encoding means that none is settled yet. The flags begin with the caller's value and go
// back to the caller at the end.
struct Reading {
    std::u16string encoding;
    size_t unitSize = 1;
    uint32_t flags = 0;
};

template <typename Unit>
size_t RemoveNuls(std::vector<Unit>& units) {
    auto end = std::remove(units.begin(), units.end(), Unit{0});
    size_t removed = static_cast<size_t>(units.end() - end);
    units.erase(end, units.end());
    return removed;
}

// Reading the text: n bytes from the current position of the file.
bool ReadText(FILE* file, size_t n, Reading& reading, std::u16string& text, std::u16string& report) {
    if (n == 0) {
        AddReportEntry(report, u"read", {{u"encoding", reading.encoding}, {u"length", 0}});
        return true;
    }
    std::vector<unsigned char> bytes(n);
    if (!ReadBytes(file, bytes.data(), n)) {
        AddFileErrorEntry(report);
        return false;
    }
    // The length reported is counted before NULs are removed; an odd last byte of two-byte text is
    // dropped by the division.
    size_t unitsRead = n / reading.unitSize;
    AddReportEntry(report, u"read",
                   {{u"encoding", reading.encoding}, {u"length", static_cast<int64_t>(unitsRead)}});
    if (reading.unitSize == 2) {
        std::vector<char16_t> units(unitsRead);
        for (size_t i = 0; i < unitsRead; ++i)
            units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (size_t removed = RemoveNuls(units))
            AddReportEntry(report, u"nulls_removed", {{u"count", static_cast<int64_t>(removed)}});
        // Units were put together low byte first whatever the mark, so big-endian text is swapped
        // here: bytes 00 41 give 0x4100, then 0x0041. Removing NULs before the swap is harmless
        // because zero reads the same both ways.
        if (reading.flags & kUtf16BeMark) {
            for (char16_t& unit : units) unit = static_cast<char16_t>((unit >> 8) | (unit << 8));
            AddReportEntry(report, u"endian_swap");
        }
        text.assign(units.begin(), units.end());
        return true;
    }
    if (size_t removed = RemoveNuls(bytes))
        AddReportEntry(report, u"nulls_removed", {{u"count", static_cast<int64_t>(removed)}});
    // Neither mark, declaration nor leading "<" settled the encoding. A passed check also corrects
    // the "read" entry added above, so that entry has to be in this same report string. On failure
    // the name stays empty for ConvertToUtf16.
    if (reading.encoding.empty()) {
        if (PassesUtf8Check(bytes.data(), bytes.size())) {
            reading.encoding = u"UTF-8";
            UpdateReportEntry(report, u"read", {u"encoding", u"UTF-8"});
        }
        AddReportEntry(report, u"utf8_detection");
    }
    // Two passes: count, then convert into a buffer with a little slack.
    size_t count = ConvertToUtf16(reading.encoding, bytes.data(), bytes.size(), nullptr, 0);
    // The extra 1 keeps the buffer non-empty even for a count of 0, so its pointer is not null and
    // the second call converts instead of counting.
    std::vector<char16_t> buffer(count + count / 100 + 1);
    size_t written =
        ConvertToUtf16(reading.encoding, bytes.data(), bytes.size(), buffer.data(), buffer.size());
    text.assign(buffer.data(), std::min(count, written));
    AddReportEntry(report, u"converted_to",
                   {{u"encoding", u"UTF-16"}, {u"length", static_cast<int64_t>(text.size())}});
    return true;
}

}  // namespace

bool ReadTextFile(const char16_t* path, std::u16string& text, std::u16string* report, uint32_t* flags) {
    std::u16string entries;
    text.clear();
    Stream file(OpenFileW(path, "rb"));
    if (!file.get()) {
        AddFileErrorEntry(entries);
        if (report) AppendReportEntries(*report, entries);
        return false;
    }
    Reading reading;
    reading.flags = flags ? *flags : 0;
    bool ok = true;
    long length = -1;
    // The conditions run in order and stop at the first failure; on success the length is known
    // and the position is back at the start.
    if (std::fseek(file.get(), 0, SEEK_END) != 0 || (length = std::ftell(file.get())) < 0 ||
        std::fseek(file.get(), 0, SEEK_SET) != 0) {
        RecordStreamError();
        ok = false;
    }
    std::vector<unsigned char> head(ok ? std::min<size_t>(static_cast<size_t>(length), kFirstRead) : 0);
    if (ok && !ReadBytes(file.get(), head.data(), head.size())) ok = false;
    if (!ok) AddFileErrorEntry(entries);
    size_t position = 0;
    // The length check guarantees that head[0] exists below. An empty file skips this block and
    // gets a "read" entry of length 0.
    if (ok && length > 0) {
        reading.flags &= ~kMarkFlags;
        const ByteOrderMark* found = nullptr;
        for (const ByteOrderMark& mark : kMarks) {
            if (head.size() >= mark.length &&
                std::equal(mark.bytes, mark.bytes + mark.length, head.begin())) {
                found = &mark;
                break;
            }
        }
        if (found) {
            reading.flags |= found->flag;
            reading.encoding = found->encoding;
            reading.unitSize = found->unitSize;
        }
        // The head has already moved the position, so it is set back to the first byte of text,
        // after the mark if there is one. ReadText is then given the length minus the mark.
        if (std::fseek(file.get(), found ? static_cast<long>(found->length) : 0, SEEK_SET) != 0) {
            RecordStreamError();
            AddFileErrorEntry(entries);
            ok = false;
        }
        if (!found) {
            std::u16string headText =
                Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(head.data()), head.size()));
            reading.encoding = SniffDeclaredEncoding(headText);
        }
        if (reading.encoding.empty() && head[0] == '<') reading.encoding = u"UTF-8";
        position = found ? found->length : 0;
        if (found) AddReportEntry(entries, u"bom");
    }
    // Handed over before the text is read, so the mark or an earlier error comes first in the
    // report; clearing prevents adding the same entries twice below.
    if (report) AppendReportEntries(*report, entries);
    entries.clear();
    if (ok) ok = ReadText(file.get(), static_cast<size_t>(length) - position, reading, text, entries);
    if (!ok) text.clear();
    // A failed close is reported but leaves the result and the text as they are.
    if (!file.Close()) {
        RecordStreamError();
        AddFileErrorEntry(entries);
    }
    if (report) AppendReportEntries(*report, entries);
    if (flags) *flags = reading.flags;
    return ok;
}

// Walks the nodes until one settles the answer. A break inside the switch leaves just the switch,
// so the scan goes on with the next node, while each return ends the search.
std::u16string SniffDeclaredEncoding(std::u16string_view text) {
    // The text ends at its first NUL, as the scanner reads it.
    text = text.substr(0, text.find(u'\0'));
    ScanState scan(text);
    NodeToken token;
    bool sawHtml = false;
    std::u16string_view value;
    for (;;) {
        int32_t kind = ScanNode(scan, token);
        switch (kind) {
            case kProcessingInstruction: {
                // An XML declaration counts only at the very start of the text. Offset 1 lets the
                // "?" stand where ReadTagName expects "<", and offset 2 is where the name token
                // begins.
                if (token.start != 0) break;
                std::u16string_view target = ReadTagName(text, 1);
                if (!WordMatchesNoCase(target, u"xml")) break;
                if (FindAttributeValue(text, 2, u"encoding", WordMatchesNoCase, value))
                    return std::u16string(value);
                return {};
            }
            case kStartTag: {
                std::u16string_view name = ReadTagName(text, token.start);
                // The first start tag must be html, so other documents without a declaration stop
                // at their root element.
                if (!sawHtml) {
                    if (!WordMatchesNoCase(name, u"html")) return {};
                    sawHtml = true;
                    break;
                }
                if (!WordMatchesNoCase(name, u"meta")) break;
                int32_t from = token.start + 1;
                // Other meta elements are passed over; the first one for Content-Type ends the
                // search, with or without a charset.
                if (!FindAttributeValue(text, from, u"http-equiv", WordMatchesNoCase, value) ||
                    !WordMatchesNoCase(value, u"Content-Type"))
                    break;
                std::u16string_view content;
                if (!FindAttributeValue(text, from, u"content", WordMatchesNoCase, content)) return {};
                // Tokens split at white space and the tag-name delimiters, which are tokens too.
                std::u16string_view previous[2];
                // Keeps the last two tokens and returns the one after "charset" and "=". For
                // "text/html; charset=utf-8" the tokens are text, /, html, ;, charset, = and
                // utf-8, and the last is returned. White space is skipped before the delimiter
                // test, so "charset = utf-8" works as well.
                for (size_t i = 0; i < content.size();) {
                    if (IsWhiteSpace(content[i])) {
                        ++i;
                        continue;
                    }
                    size_t start = i;
                    if (IsTagNameDelimiter(content[i]))
                        ++i;
                    else
                        while (i < content.size() && !IsTagNameDelimiter(content[i])) ++i;
                    std::u16string_view word = content.substr(start, i - start);
                    if (previous[1] == u"=" && WordMatchesNoCase(previous[0], u"charset"))
                        return std::u16string(word);
                    previous[0] = previous[1];
                    previous[1] = word;
                }
                return {};
            }
            case kEndTag:
                if (WordMatchesNoCase(scan.Name(), u"head")) return {};
                break;
            case kErrorNode:
            case kEndOfText:
                return {};
            default:
                break;
        }
    }
}

size_t ConvertToUtf16(std::u16string_view encoding, const unsigned char* source, size_t count,
                      char16_t* destination, size_t capacity) {
    int32_t codePage = CodePageOfCharsetName(encoding);
    // A name that is not known falls back to the ANSI code page instead of failing.
    if (codePage == kUnknownCharset) codePage = kAnsiCodePage;
    if (codePage == kUtf32Marker) {
        size_t units = 0;
        // Counts units even when they do not fit or there is no destination, so one loop serves
        // both passes; the return value is capped at the capacity.
        auto put = [&](char16_t unit) {
            if (destination && units < capacity) destination[units] = unit;
            ++units;
        };
        // Four bytes, low byte first, make one code point; one to three left over at the end are
        // ignored.
        for (size_t i = 0; i + 4 <= count; i += 4) {
            char32_t c = static_cast<char32_t>(source[i]) | (static_cast<char32_t>(source[i + 1]) << 8) |
                         (static_cast<char32_t>(source[i + 2]) << 16) |
                         (static_cast<char32_t>(source[i + 3]) << 24);
            if (c < 0x10000) {
                put(static_cast<char16_t>(c));
            } else if (c <= 0x10FFFF) {
                // Splits the value into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose
                // upper bits 0x3D give 0xD83D, and the low ten bits 0x200 give 0xDE00. The
                // subtraction does not touch the low ten bits, so the second unit uses c directly.
                put(static_cast<char16_t>(0xD800 | (((c - 0x10000) >> 10) & 0x3FF)));
                put(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
            } else {
                // Past the last code point: no character of its own.
                put(0xFFFD);
            }
        }
        return destination ? std::min(units, capacity) : units;
    }
    if (count == 0) return 0;
    int sourceCount = static_cast<int>(std::min<size_t>(count, std::numeric_limits<int>::max()));
    // A destination size of 0 makes MultiByteToWideChar return the number of units needed, which
    // is the counting pass. Both sizes are clamped because the call takes int.
    int destinationCount =
        static_cast<int>(std::min<size_t>(destination ? capacity : 0, std::numeric_limits<int>::max()));
    int result = MultiByteToWideChar(static_cast<UINT>(codePage), 0, reinterpret_cast<const char*>(source),
                                     sourceCount, destination, destinationCount);
    return result > 0 ? static_cast<size_t>(result) : 0;
}

bool PassesUtf8Check(const unsigned char* bytes, size_t count) {
    for (size_t i = 0; i < count && bytes[i] != 0;) {
        unsigned char lead = bytes[i++];
        if (lead < 0x80) continue;
        size_t continuation;
        // The bits below the top two choose how many bytes must follow: 0xE2 has 0x20 set and 0x10
        // clear, so two. A lead of 0xF8 or above is refused.
        if (!(lead & 0x20))
            continuation = 1;
        else if (!(lead & 0x10))
            continuation = 2;
        else if (!(lead & 0x08))
            continuation = 3;
        else
            return false;
        // The index is already past the lead byte, so a sequence cut off by the end of the buffer
        // fails here before its missing bytes are read.
        if (i + continuation > count) return false;
        for (size_t k = 0; k < continuation; ++k)
            if (bytes[i + k] < 0x80) return false;
        i += continuation;
    }
    return true;
}

}  // namespace xml
