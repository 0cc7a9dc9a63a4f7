#include "platform/text/charset_conversion.h"

#include <cerrno>
#include <iconv.h>
#include <locale.h>

namespace {

// An iconv descriptor, closed when the value goes.
struct Conversion {
    iconv_t descriptor = reinterpret_cast<iconv_t>(-1);
    Conversion(const std::string& from, const std::string& to) : descriptor(iconv_open(to.c_str(), from.c_str())) {}
    ~Conversion() {
        if (open()) iconv_close(descriptor);
    }
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;
    bool open() const { return descriptor != reinterpret_cast<iconv_t>(-1); }
};

// The closest forms come from the locale's tables, and the C locale has almost none: the
// conversions run in C.UTF-8, where the machine has it, on this thread only.
struct TransliterationLocale {
    locale_t own = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    locale_t before = own ? uselocale(own) : static_cast<locale_t>(nullptr);
    TransliterationLocale() = default;
    ~TransliterationLocale() {
        if (!own) return;
        uselocale(before);
        freelocale(own);
    }
    TransliterationLocale(const TransliterationLocale&) = delete;
    TransliterationLocale& operator=(const TransliterationLocale&) = delete;
};

enum class Unconvertible { kRefused, kQuestionMark };

// Runs the whole text through the conversion. A character the target lacks is, when asked
// for, written as "?" and counted; the UTF-8 input of that case is passed over by one
// character. Each transliteration the library reports counts as one approximation too.
bool RunConversion(Conversion& conversion, std::string_view text, Unconvertible unconvertible, std::string& out,
                   long& approximated) {
    char* in = const_cast<char*>(text.data());
    std::size_t in_left = text.size();
    char buffer[4096];
    for (;;) {
        char* next = buffer;
        std::size_t out_left = sizeof buffer;
        const std::size_t done = iconv(conversion.descriptor, in_left > 0 ? &in : nullptr, &in_left, &next, &out_left);
        out.append(buffer, static_cast<std::size_t>(next - buffer));
        if (done != static_cast<std::size_t>(-1)) {
            approximated += static_cast<long>(done);
            if (in_left == 0) return true;
            continue;
        }
        if (errno == E2BIG) continue;
        if (errno != EILSEQ || unconvertible == Unconvertible::kRefused) return false;
        out.push_back('?');
        ++approximated;
        // One UTF-8 character: its lead byte and the continuation bytes behind it.
        do {
            ++in;
            --in_left;
        } while (in_left > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
        if (in_left == 0) return true;
    }
}

}  // namespace

bool CharsetKnown(const std::string& name) {
    Conversion in(name, "UTF-8");
    Conversion back("UTF-8", name);
    return in.open() && back.open();
}

bool ValidInCharset(std::string_view text, const std::string& charset) {
    Conversion conversion(charset, "UTF-8");
    std::string ignored;
    long count = 0;
    return conversion.open() && RunConversion(conversion, text, Unconvertible::kRefused, ignored, count);
}

bool ConvertCharset(std::string_view text, const std::string& from, const std::string& to, std::string& out,
                    long& approximated) {
    // Through UTF-8: the input is checked whole first, and the step into the target knows
    // where each character begins when it must pass one over.
    std::string utf8;
    long ignored = 0;
    Conversion decode(from, "UTF-8");
    if (!decode.open() || !RunConversion(decode, text, Unconvertible::kRefused, utf8, ignored)) return false;
    TransliterationLocale locale;
    Conversion encode("UTF-8", to + "//TRANSLIT");
    if (!encode.open()) return false;
    std::string converted;
    long count = 0;
    if (!RunConversion(encode, utf8, Unconvertible::kQuestionMark, converted, count)) return false;
    out = std::move(converted);
    approximated += count;
    return true;
}
