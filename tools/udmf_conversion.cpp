/*
 * Turns the fixed-size little-endian records of Hexen maps into UDMF text and passes other lumps
 * through unchanged. convertToUdmf first gathers the whole directory, then walks it: a THINGS
 * entry starts a run of map lumps, whose records are read into strings and handed to textmapOf,
 * which calls one writer per record kind. The writers decode fields by byte offset and print them
 * through a BlockText, one per record. The two entry points at the end supply the source and the
 * sink: memory to memory, or file to file.
 */
#include "tools/udmf_conversion.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "tools/wad_builder.h"
#include "tools/wad_builder_stream.h"

namespace wadbuilder {

namespace {

// Joins two bytes, low one first: 34 12 gives 0x1234. Each goes through uint8_t because plain char
// may be signed, and 0xFF would then widen to -1 and fill the upper bits. The caller must keep at
// + 1 inside the view; the record loops do so with their size test.
uint16_t u16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}
// Reads the same 16 bits as two's complement, so FF FF is -1 here and 65535 in u16.
int16_t i16(std::string_view bytes, size_t at) { return static_cast<int16_t>(u16(bytes, at)); }
uint8_t u8(std::string_view bytes, size_t at) { return static_cast<uint8_t>(bytes[at]); }

// A side or vertex number; 0xFFFF is "none".
int reference(uint16_t value) { return value == 0xFFFF ? -1 : value; }

// The text of a UDMF block being written.
class BlockText {
 public:
  // Keeps a reference to `out`, which must outlive the block. The index is the record's position
  // in its lump, the number by which other blocks refer to it.
  BlockText(std::string& out, const char* kind, size_t index) : out_(out) {
    out_ += kind;
    out_ += " // " + std::to_string(index) + "\n{\n";
  }
  // The destructor writes the closing brace, so a block must go out of scope before the next one
  // is begun. The writers declare it inside the loop body for this.
  ~BlockText() { out_ += "}\n\n"; }

  void integer(const char* key, long value) { line(key, std::to_string(value)); }
  // Written only when not 0, the value an absent field stands for.
  void nonZero(const char* key, long value) {
    if (value != 0) integer(key, value);
  }
  // Map units as floats, the form UDMF gives positions.
  void position(const char* key, int value) { line(key, std::to_string(value) + ".0"); }
  // A clear flag leaves no line, as an absent UDMF flag counts as false.
  void flag(const char* key, bool set) {
    if (set) line(key, "true");
  }
  // An 8-byte texture name up to its first NUL, quoted with escapes.
  void texture(const char* key, std::string_view field) {
    std::string text = "\"";
    // A name that fills all 8 bytes has no NUL; find then returns npos and substr keeps the whole
    // field.
    for (char c : field.substr(0, field.find('\0'))) {
      // An unescaped quote would end the UDMF string early: A"B is written as "A\"B".
      if (c == '"' || c == '\\') text += '\\';
      text += c;
    }
    line(key, text + "\"");
  }

 private:
  void line(const char* key, const std::string& value) {
    out_ += key;
    out_ += " = ";
    out_ += value;
    out_ += ";\n";
  }

  std::string& out_;
};

void writeThings(std::string& out, std::string_view lump) {
  // Hexen flag bits and the fields that stand for them; bit 0 and bit 2 stand for two skills each.
  static constexpr std::pair<uint16_t, const char*> kFlagFields[] = {
      {0x0001, "skill1"},      {0x0001, "skill2"},    {0x0002, "skill3"},    {0x0004, "skill4"},
      {0x0004, "skill5"},      {0x0008, "ambush"},    {0x0010, "dormant"},   {0x0020, "class1"},
      {0x0040, "class2"},      {0x0080, "class3"},    {0x0100, "single"},    {0x0200, "coop"},
      {0x0400, "dm"},          {0x0800, "translucent"}, {0x1000, "invisible"}, {0x2000, "friend"},
      {0x4000, "standing"}};
  // The test asks for the record's end, not its start: 45 bytes give things 0 and 1, and the last
  // 5 bytes are passed over because 60 > 45.
  for (size_t i = 0; (i + 1) * 20 <= lump.size(); ++i) {
    const size_t at = i * 20;
    BlockText block(out, "thing", i);
    block.nonZero("id", u16(lump, at));
    block.position("x", i16(lump, at + 2));
    block.position("y", i16(lump, at + 4));
    // Left out at 0 like a nonZero field, but tested here because nonZero would print it as an
    // integer.
    if (i16(lump, at + 6) != 0) block.position("height", i16(lump, at + 6));
    block.integer("angle", i16(lump, at + 8));
    block.integer("type", u16(lump, at + 10));
    const uint16_t flags = u16(lump, at + 12);
    // One bit may set two fields: flags 0x0005 write skill1, skill2, skill4 and skill5.
    for (const auto& [bit, key] : kFlagFields) block.flag(key, (flags & bit) != 0);
    block.nonZero("special", u8(lump, at + 14));
    static constexpr const char* kArgs[] = {"arg0", "arg1", "arg2", "arg3", "arg4"};
    for (size_t a = 0; a < 5; ++a) block.nonZero(kArgs[a], u8(lump, at + 15 + a));
  }
}

void writeLinedefs(std::string& out, std::string_view lump) {
  // The table jumps from 0x0200 to 0x2000 because the three bits between hold one number, not
  // three flags; kActivations decodes it.
  static constexpr std::pair<uint16_t, const char*> kFlagFields[] = {
      {0x0001, "blocking"},      {0x0002, "blockmonsters"}, {0x0004, "twosided"},  {0x0008, "dontpegtop"},
      {0x0010, "dontpegbottom"}, {0x0020, "secret"},        {0x0040, "blocksound"}, {0x0080, "dontdraw"},
      {0x0100, "mapped"},        {0x0200, "repeatspecial"}, {0x2000, "monsteractivate"},
      {0x4000, "blockplayers"},  {0x8000, "blockeverything"}};
  // How a line's special is set off, bits 10 to 12 of its flags.
  static constexpr const char* kActivations[] = {"playercross", "playeruse",   "monstercross", "impact",
                                                 "playerpush",  "missilecross", nullptr,        nullptr};
  for (size_t i = 0; (i + 1) * 16 <= lump.size(); ++i) {
    const size_t at = i * 16;
    BlockText block(out, "linedef", i);
    block.integer("v1", reference(u16(lump, at)));
    block.integer("v2", reference(u16(lump, at + 2)));
    const uint16_t flags = u16(lump, at + 4);
    for (const auto& [bit, key] : kFlagFields) block.flag(key, (flags & bit) != 0);
    const uint8_t special = u8(lump, at + 6);
    if (special != 0) {
      // The shift binds before the mask: flags 0x0C00 give 3, "impact". Numbers 6 and 7 have no
      // name and write nothing. The check on the special matters because number 0 is
      // "playercross", which would otherwise mark every plain line.
      if (const char* activation = kActivations[flags >> 10 & 7]) block.flag(activation, true);
    }
    block.nonZero("special", special);
    static constexpr const char* kArgs[] = {"arg0", "arg1", "arg2", "arg3", "arg4"};
    for (size_t a = 0; a < 5; ++a) block.nonZero(kArgs[a], u8(lump, at + 7 + a));
    block.integer("sidefront", reference(u16(lump, at + 12)));
    // A line without a back side omits the field, whereas a missing front side is written as -1.
    if (u16(lump, at + 14) != 0xFFFF) block.integer("sideback", u16(lump, at + 14));
  }
}

void writeSidedefs(std::string& out, std::string_view lump) {
  for (size_t i = 0; (i + 1) * 30 <= lump.size(); ++i) {
    const size_t at = i * 30;
    BlockText block(out, "sidedef", i);
    block.nonZero("offsetx", i16(lump, at));
    block.nonZero("offsety", i16(lump, at + 2));
    // The record stores its three names in the order top, bottom, middle, at offsets 4, 12 and 20.
    block.texture("texturetop", lump.substr(at + 4, 8));
    block.texture("texturebottom", lump.substr(at + 12, 8));
    block.texture("texturemiddle", lump.substr(at + 20, 8));
    block.integer("sector", u16(lump, at + 28));
  }
}

void writeVertexes(std::string& out, std::string_view lump) {
  for (size_t i = 0; (i + 1) * 4 <= lump.size(); ++i) {
    BlockText block(out, "vertex", i);
    block.position("x", i16(lump, i * 4));
    block.position("y", i16(lump, i * 4 + 2));
  }
}

void writeSectors(std::string& out, std::string_view lump) {
  for (size_t i = 0; (i + 1) * 26 <= lump.size(); ++i) {
    const size_t at = i * 26;
    BlockText block(out, "sector", i);
    // Heights are integers here, unlike the positions of things and vertexes. Negative values are
    // written too; just 0 is left out.
    block.nonZero("heightfloor", i16(lump, at));
    block.nonZero("heightceiling", i16(lump, at + 2));
    block.texture("texturefloor", lump.substr(at + 4, 8));
    block.texture("textureceiling", lump.substr(at + 12, 8));
    block.integer("lightlevel", i16(lump, at + 20));
    block.nonZero("special", u16(lump, at + 22));
    block.nonZero("id", u16(lump, at + 24));
  }
}

// What becomes of a lump that belongs to a map.
enum class MapLump { things, linedefs, sidedefs, vertexes, sectors, dropped, kept, notOfTheMap };

// The enumerators up to `sectors` double as indexes into the records array in convertToUdmf, so
// their order must match the fields of BinaryMap. `dropped` and those after it must stay behind
// them.
MapLump kindOf(const wad::LumpName& name) {
  const std::string text = wad::trimmedName(name);
  if (text == "THINGS") return MapLump::things;
  if (text == "LINEDEFS") return MapLump::linedefs;
  if (text == "SIDEDEFS") return MapLump::sidedefs;
  if (text == "VERTEXES") return MapLump::vertexes;
  if (text == "SECTORS") return MapLump::sectors;
  if (text == "SEGS" || text == "SSECTORS" || text == "NODES" || text == "BLOCKMAP") return MapLump::dropped;
  if (text == "REJECT" || text == "BEHAVIOR" || text == "SCRIPTS") return MapLump::kept;
  return MapLump::notOfTheMap;
}

std::string lumpBytes(wad::WadReader& reader, const wad::DirectoryEntry& entry) {
  const wad::LumpExtent extent = reader.extentOf(entry);
  std::string bytes(static_cast<size_t>(extent.available), '\0');
  size_t got = reader.read(extent.offset, std::span<uint8_t>(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()));
  // A read may return fewer bytes than asked for; the cut keeps the zero filling from passing as
  // lump data.
  bytes.resize(got);
  return bytes;
}

// Keeps any NUL padding and points into the name itself, so the directory entry must outlive the
// view.
std::string_view rawName(const wad::LumpName& name) { return std::string_view(name.data(), name.size()); }

}  // namespace

// Blocks refer to each other by their number within a kind, so the order of the kinds is free, but
// each writer must emit its records in lump order without skipping one.
std::string textmapOf(const BinaryMap& map) {
  std::string out = "namespace = \"hexen\";\n\n";
  // A rough guess that affects allocation alone: 100 things, 2000 bytes, reserve 20000 characters.
  out.reserve(map.things.size() * 10 + map.linedefs.size() * 10 + map.sidedefs.size() * 4 +
              map.vertexes.size() * 12 + map.sectors.size() * 6);
  writeThings(out, map.things);
  writeVertexes(out, map.vertexes);
  writeLinedefs(out, map.linedefs);
  writeSidedefs(out, map.sidedefs);
  writeSectors(out, map.sectors);
  return out;
}

void convertToUdmf(wad::WadReader& reader, const LumpOutput& output) {
  wad::WadContext context;
  context.header = reader.readHeader();
  // Thrown before the first call of `output`, so a damaged directory produces no lumps.
  if (std::optional<std::string> damage = reader.damage(context.header)) throw std::runtime_error(*damage);
  std::vector<wad::DirectoryEntry> entries;
  entries.reserve(context.header.lumpCount);
  wad::LumpHandlers collect;
  // Entries are copied out of the walk because finding a map's end needs a look ahead.
  collect.beforeEntry = [&entries](wad::WadReader&, wad::WadContext& c) { entries.push_back(c.entry); };
  reader.walk(context, collect);

  // The loop header has no step: a copied entry advances i by one, a map moves it to `end`. MAP01,
  // THINGS, LINEDEFS, NODES, BEHAVIOR comes out as MAP01, TEXTMAP, BEHAVIOR, ENDMAP.
  for (size_t i = 0; i < entries.size();) {
    if (kindOf(entries[i].name) != MapLump::things) {
      output(rawName(entries[i].name), lumpBytes(reader, entries[i]));
      ++i;
      continue;
    }
    // A map: THINGS and the map lumps after it, up to another THINGS or a lump of no map.
    std::array<std::string, 5> records;
    std::vector<size_t> kept;
    size_t end = i;
    for (; end < entries.size(); ++end) {
      MapLump kind = kindOf(entries[end].name);
      // `end > i` lets the THINGS that opened the map pass, so `end` moves at least one entry and
      // the outer loop progresses.
      if (kind == MapLump::notOfTheMap || (kind == MapLump::things && end > i)) break;
      if (kind == MapLump::kept) kept.push_back(end);
      // When a record lump appears twice in one map, the first that is not empty is used.
      if (kind <= MapLump::sectors && records[static_cast<size_t>(kind)].empty()) {
        records[static_cast<size_t>(kind)] = lumpBytes(reader, entries[end]);
      }
    }
    // The explicit length 8 takes in the NUL, matching the raw names passed for copied entries.
    // BinaryMap only views `records`, which lives until the end of this pass.
    output(std::string_view("TEXTMAP\0", 8),
           textmapOf(BinaryMap{records[0], records[1], records[2], records[3], records[4]}));
    for (size_t k : kept) output(rawName(entries[k].name), lumpBytes(reader, entries[k]));
    output(std::string_view("ENDMAP\0\0", 8), {});
    i = end;
  }
}

std::string udmfWadOf(std::string wadBytes) {
  wad::WadReader reader;
  reader.openSource(platform::makeMemorySource(std::move(wadBytes)));
  WadBuilder wad;
  convertToUdmf(reader, [&wad](std::string_view name, std::string_view bytes) {
    // Both views are copied, since the text behind them may be a temporary. The 8-byte name with
    // its NULs just fits the builder's limit.
    wad.add(std::string(name), std::string(bytes));
  });
  reader.close();
  return wad.bytes();
}

void convertWadFile(const std::string& in, const std::string& out) {
  wad::WadReader reader;
  // Checked before the writer is made, so a failed open throws without touching the output path.
  if (reader.open(in) == 0) throw std::runtime_error("no such file, or an empty one: " + in);
  WadStreamWriter wad(out);
  convertToUdmf(reader, [&wad](std::string_view name, std::string_view bytes) { wad.add(name, bytes); });
  wad.finish();
  reader.close();
}

}  // namespace wadbuilder
