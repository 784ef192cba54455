/// \file
/// The expected installation listing (installation_listing.h): the fixture read, its
/// placeholders filled, and its keys as the observer's commands and as a whole registry.
#include "support/installation_listing.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace installation_listing {
namespace {

std::string Replaced(std::string line, const std::string &from, const std::string &to) {
  for (size_t at = 0; (at = line.find(from, at)) != std::string::npos; at += to.size()) line.replace(at, from.size(), to);
  return line;
}

// UTF-16 units of UTF-8 text: one per character, two beyond the basic plane.
size_t Utf16Units(const std::string &text) {
  size_t units = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) units++;
    if (c >= 0xF0) units++;
  }
  return units;
}

// "  NAME REG_SZ "TEXT" ({SZ} bytes)": the count filled in from TEXT.
std::string SizedText(const std::string &line) {
  const std::string open = " REG_SZ \"", close = "\" ({SZ} bytes)";
  size_t begin = line.find(open), end = line.rfind(close);
  if (begin == std::string::npos || end == std::string::npos || end < begin + open.size()) return line;
  std::string text = line.substr(begin + open.size(), end - begin - open.size());
  return Replaced(line, "{SZ}", std::to_string((Utf16Units(text) + 1) * 2));
}

bool IsKeyLine(const std::string &line) { return !line.empty() && line[0] != ' '; }

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

std::string Lower(std::string s) {
  for (char &c : s)
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  return s;
}

// A key path's names, lower case: the order RegistryDump walks the tree in.
std::vector<std::string> SortKey(const std::string &path) {
  std::vector<std::string> names;
  size_t start = 0;
  for (size_t end; (end = path.find('\\', start)) != std::string::npos; start = end + 1)
    names.push_back(Lower(path.substr(start, end - start)));
  names.push_back(Lower(path.substr(start)));
  return names;
}

}  // namespace

std::string Expected(const char *fixture_path, const std::string &part, const Fill &fill) {
  FILE *f = fopen(fixture_path, "rb");
  if (!f) return std::string();
  std::string text;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  fclose(f);
  char size[24];
  snprintf(size, sizeof size, "0x%lx", fill.estimated_size);
  std::string out;
  bool in_part = false;
  for (std::string line : Lines(text)) {
    if (line.compare(0, 3, "## ") == 0) in_part = line.substr(3) == part;
    if (!in_part || (!line.empty() && line[0] == '#')) continue;
    bool file_line = line.compare(0, 2, "  ") == 0 &&
                     (line.find("{SIZE}") != std::string::npos || line.find("{HASH}") != std::string::npos);
    if (file_line) {
      auto file = fill.files.find(line.substr(2, line.find(' ', 2) - 2));
      if (file == fill.files.end()) continue;
      char hash[20];
      snprintf(hash, sizeof hash, "%016llx", (unsigned long long)file->second.hash);
      line = Replaced(line, "{SIZE}", std::to_string(file->second.size));
      line = Replaced(line, "{TIME}", std::to_string(file->second.last_write));
      line = Replaced(line, "{HASH}", hash);
    }
    out += SizedText(Replaced(Replaced(line, "{FOLDER}", fill.folder), "{ESTIMATED_SIZE}", size)) + "\n";
  }
  return out;
}

uint64_t Fnv1a64(const uint8_t *data, size_t size) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 0x100000001b3ull;
  return hash;
}

std::vector<std::pair<std::string, std::string>> RegistryCommands(const std::string &listing) {
  std::vector<std::pair<std::string, std::string>> commands = {{"view", "32"}};
  std::string top;
  int dumped = 0;
  for (const std::string &line : Lines(listing)) {
    if (!IsKeyLine(line) || (!top.empty() && line.compare(0, top.size() + 1, top + "\\") == 0)) continue;
    top = line;
    // The installer's own key and its uninstall entry come first; the classes are one key for
    // both views, read where the 64-bit view shows them.
    if (dumped++ == 2) commands.push_back({"view", "64"});
    commands.push_back({"regdump", top});
  }
  return commands;
}

std::string WholeRegistry(const std::string &listing) {
  std::map<std::vector<std::string>, std::string> keys;  // sort key -> the key's lines
  std::string current;
  for (const std::string &line : Lines(listing)) {
    if (IsKeyLine(line)) {
      current = line;
      // The key and every key on its way, as named here.
      for (size_t at = 0; (at = line.find('\\', at)) != std::string::npos; ++at) {
        std::string parent = line.substr(0, at);
        if (!keys.count(SortKey(parent))) keys[SortKey(parent)] = parent + "\n";
      }
      keys[SortKey(line)] = line + "\n";
    } else {
      keys[SortKey(current)] += line + "\n";
    }
  }
  std::string out;
  for (const auto &key : keys) out += key.second;
  return out;
}

}  // namespace installation_listing
