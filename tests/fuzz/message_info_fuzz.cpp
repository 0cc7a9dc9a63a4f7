// ReadMessageInfo on fuzzed MSGINFO.SYS files, against the plain rule: every line's value
// is its text from column 15 on, blanks trimmed at both ends, cut to the field; missing lines
// give empty values; the zones are the addresses up to their first ":". The message file's
// line is read whole: its path is never cut. A file whose first value does not begin with
// "1", or whose message path does not fit a text, ends the program, so such inputs are
// passed by.
#include <cstdint>
#include <string>
#include <vector>

#include "popup/host_context.h"
#include "popup/run_record.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::string PlainValue(const std::vector<std::string>& lines, std::size_t line) {
    if (line > lines.size()) return std::string();
    const std::string& text = lines[line - 1];
    if (text.size() < 15) return std::string();
    std::string value = text.substr(14);
    std::size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    std::size_t last = value.find_last_not_of(' ');
    return value.substr(first, last - first + 1);
}

std::string Cut(const std::string& text, std::size_t length) { return text.substr(0, length); }

// The first word when ":" alone separates words.
std::string PlainZone(const std::string& address) {
    std::size_t start = address.find_first_not_of(':');
    if (start == std::string::npos) return std::string();
    std::size_t end = address.find(':', start);
    return Cut(address.substr(start, end == std::string::npos ? std::string::npos : end - start), 5);
}

template <std::size_t Max>
void Expect(const FixedText<Max>& field, const std::string& expected, const char* name,
            const std::string& bytes) {
    FUZZ_CHECK(field.Str() == expected, std::string(name) + " [" + Readable(field.Str()) +
                                            "] for [" + Readable(expected) + "] in [" +
                                            Readable(bytes) + "]");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string contents(reinterpret_cast<const char*>(bytes), size);
    std::vector<std::string> lines = TaglineRuleLines(contents);
    std::string mark = PlainValue(lines, 1);
    if (mark.empty() || mark[0] != '1') return 0;
    // The same line ends, the lines whole.
    const std::string message_file = PlainValue(IniRuleLines(contents), 2);
    if (message_file.size() > 255) return 0;

    const std::string& directory = FuzzDirectory();
    ClearFuzzDirectory();
    std::string path = directory + "MSGINFO.SYS";
    WriteFuzzFile(path, contents);
    MessageInfoRecord info;
    ReadMessageInfo(Text(path), info);

    Expect(info.FormatMark, Cut(mark, 1), "format mark", contents);
    Expect(info.MessageFile, message_file, "message file", contents);
    Expect(info.Sender, Cut(PlainValue(lines, 3), 35), "sender", contents);
    Expect(info.Receiver, Cut(PlainValue(lines, 4), 35), "receiver", contents);
    Expect(info.Subject, Cut(PlainValue(lines, 5), 70), "subject", contents);
    Expect(info.DateWritten, Cut(PlainValue(lines, 6), 10), "date", contents);
    Expect(info.TimeWritten, Cut(PlainValue(lines, 7), 6), "time", contents);
    Expect(info.Area, Cut(PlainValue(lines, 8), 60), "area", contents);
    std::string sender_address = Cut(PlainValue(lines, 11), 20);
    std::string receiver_address = Cut(PlainValue(lines, 12), 20);
    Expect(info.SenderAddress, sender_address, "sender address", contents);
    Expect(info.ReceiverAddress, receiver_address, "receiver address", contents);
    Expect(info.Group, Cut(PlainValue(lines, 13), 60), "group", contents);
    Expect(info.SenderZone, PlainZone(sender_address), "sender zone", contents);
    Expect(info.ReceiverZone, PlainZone(receiver_address), "receiver zone", contents);
    return 0;
}
