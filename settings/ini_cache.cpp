#include "settings/ini_cache.h"

#include "settings/ini_upper_case.h"

namespace {

// A header's name and an entry's key and "=" are looked for in a line's first 255
// characters, all that a text holds; the rest of a longer line is kept, never matched.
std::string_view MeaningOf(const std::string& line) {
    return std::string_view(line).substr(0, Text::kMax);
}

std::string Folded(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) c = IniUpperCase(c);
    return folded;
}

bool IsHeader(const std::string& line) { return !line.empty() && line[0] == '['; }

// The name a header is found under: the line up to and including its first "]". A header
// without "]" matches no section, not even a target that lost its "]" when "[" + name + "]"
// was cut to 255 characters: it is filed under the empty name, which no target (it always
// begins with "[") can be.
std::string HeaderName(const std::string& line) {
    std::string_view meaning = MeaningOf(line);
    std::size_t bracket = meaning.find(']');
    if (bracket == std::string_view::npos) return std::string();
    return Folded(meaning.substr(0, bracket + 1));
}

// The key of an entry: the text before its first "=", empty without one. Comments have none.
bool EntryKey(const std::string& line, std::string& key) {
    if (!line.empty() && line[0] == ';') return false;
    std::string_view meaning = MeaningOf(line);
    std::size_t equals = meaning.find('=');
    key = Folded(equals == std::string_view::npos ? std::string_view() : meaning.substr(0, equals));
    return true;
}

void IndexSections(IniCache& cache) {
    cache.sections.clear();
    for (auto block = cache.blocks.begin(); block != cache.blocks.end(); ++block)
        if (block->has_header) cache.sections[HeaderName(block->header)].push_back(block);
}

void AddToBlock(IniBlock& block, std::string line) {
    auto added = block.lines.insert(block.lines.end(), std::move(line));
    std::string key;
    if (EntryKey(*added, key)) block.keys[key].push_back(added);
}

}  // namespace

void ClearIniCache(IniCache& cache) {
    cache.sections.clear();
    cache.blocks.clear();
    cache.blocks.emplace_back();
}

void AppendIniLine(IniCache& cache, std::string line) {
    if (IsHeader(line)) {
        auto block = cache.blocks.emplace(cache.blocks.end());
        block->has_header = true;
        block->header = std::move(line);
        cache.sections[HeaderName(block->header)].push_back(block);
    } else {
        AddToBlock(cache.blocks.back(), std::move(line));
    }
}

bool FindIniSection(IniCache& cache, const Text& section, IniBlocks::iterator& block) {
    // "[" + name + "]" is cut to a text's 255 characters before it is compared, like the
    // header lines it is compared with.
    Text target = IniUpperCase("[" + section + "]");
    auto found = cache.sections.find(std::string(target.View()));
    if (found == cache.sections.end()) return false;
    block = found->second.front();
    return true;
}

bool FindIniKey(IniBlock& block, const Text& key, IniLines::iterator& line) {
    auto found = block.keys.find(Folded(key.View()));
    if (found == block.keys.end()) return false;
    line = found->second.front();
    return true;
}

std::string_view IniWholeValueOf(const std::string& line) {
    std::size_t equals = MeaningOf(line).find('=');
    if (equals == std::string_view::npos) return {};
    return std::string_view(line).substr(equals + 1);
}

Text IniValueOf(const std::string& line) { return Text(IniWholeValueOf(line)); }

void InsertIniLine(IniCache& cache, IniBlocks::iterator block, std::string line) {
    if (!IsHeader(line)) {
        AddToBlock(*block, std::move(line));
        return;
    }
    // A key that begins with "[" makes the new line a header of its own: it starts a
    // section between this one and the next, and the order of the headers is taken anew.
    auto added = cache.blocks.emplace(std::next(block));
    added->has_header = true;
    added->header = std::move(line);
    IndexSections(cache);
}

void ReplaceIniLine(IniLines::iterator line, std::string replacement) {
    // The line was found under the caller's key, so the new line, which starts with that
    // key and "=", keeps its place in the index.
    *line = std::move(replacement);
}

void RemoveIniLine(IniBlock& block, IniLines::iterator line) {
    std::string key;
    EntryKey(*line, key);
    auto entries = block.keys.find(key);
    auto& lines = entries->second;
    lines.erase(lines.begin());
    if (lines.empty()) block.keys.erase(entries);
    block.lines.erase(line);
}

void RemoveIniSection(IniCache& cache, IniBlocks::iterator block) {
    auto headers = cache.sections.find(HeaderName(block->header));
    auto& blocks = headers->second;
    blocks.erase(blocks.begin());
    if (blocks.empty()) cache.sections.erase(headers);
    cache.blocks.erase(block);
}

std::string IniFileText(const IniCache& cache, std::string_view line_end) {
    std::string text;
    for (const IniBlock& block : cache.blocks) {
        if (block.has_header) {
            if (!text.empty()) text += line_end;
            text += block.header;
            text += line_end;
        }
        for (const std::string& line : block.lines) {
            text += line;
            text += line_end;
        }
    }
    return text;
}
