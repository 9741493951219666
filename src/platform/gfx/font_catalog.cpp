// fontconfig at the edge: it lists the installed faces of a family, and names a generic face when a family we
// substitute is missing. The choice among a family's faces (weight, italic, file format) is ours, so that it does not
// change with the machine's fontconfig settings.
#include "platform/gfx/font_catalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>

namespace qs::gfx {

namespace {

struct Substitute {
    std::string_view name;     // as pieces name it
    std::string_view family;   // the face that draws it here
    std::string_view generic;  // fontconfig's generic family, should that face be missing
    uint8_t pitch_and_family;
    uint8_t char_set;
    bool outline;            // a TrueType face where the pieces were made; the others were bitmap faces
    int32_t fixed_cell = 0;  // drawn at this cell height whatever the height asked for
    int32_t own_weight = 0;  // the weight the face has when a lighter one is asked for
    // An old name that making a font still understands but that the font list does not show: the face it stands for.
    std::string_view alias_of = {};
};

constexpr uint8_t sans = font_pitch::variable | font_family::swiss;
constexpr uint8_t serif = font_pitch::variable | font_family::roman;
constexpr uint8_t mono = font_pitch::fixed | font_family::modern;
constexpr uint8_t symbolic = font_pitch::variable | font_family::decorative;

// The system font is a bold face of one size whose cell is 16 pixels, as on the displays the pieces were made for.
constexpr int32_t system_cell = 16;

constexpr std::array substitutes{
    Substitute{"Arial", "Liberation Sans", "sans-serif", sans, char_set::ansi, true},
    Substitute{"Helvetica", "Liberation Sans", "sans-serif", sans, char_set::ansi, true, 0, 0, "Arial"},
    Substitute{"Helv", "Liberation Sans", "sans-serif", sans, char_set::ansi, false, 0, 0, "MS Sans Serif"},
    Substitute{"MS Sans Serif", "Liberation Sans", "sans-serif", sans, char_set::ansi, false},
    Substitute{"Times New Roman", "Liberation Serif", "serif", serif, char_set::ansi, true},
    Substitute{"Times", "Liberation Serif", "serif", serif, char_set::ansi, true, 0, 0, "Times New Roman"},
    Substitute{"Tms Rmn", "Liberation Serif", "serif", serif, char_set::ansi, false, 0, 0, "MS Serif"},
    Substitute{"MS Serif", "Liberation Serif", "serif", serif, char_set::ansi, false},
    Substitute{"Courier New", "Liberation Mono", "monospace", mono, char_set::ansi, true},
    Substitute{"Courier", "Liberation Mono", "monospace", mono, char_set::ansi, false},
    Substitute{"Symbol", "Standard Symbols PS", "", symbolic, char_set::symbol, true},
    Substitute{"System", "Liberation Sans", "sans-serif", sans, char_set::ansi, false, system_cell, font_weight::bold},
};

// A face at least this much lighter than the weight asked for is drawn emboldened.
constexpr int32_t emboldening_step = 200;
constexpr int32_t first_bold_weight = 600;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

std::string lowered(std::string_view name) {
    std::string result(name);
    for (char& c : result) c = lower(c);
    return result;
}

// A LOGFONT's face name as the font mapper reads it: at most 31 characters, and a vertical face ("@Name") is its
// horizontal one, since text here only runs across.
std::string_view plain_name(std::string_view name) {
    name = name.substr(0, max_face_name);
    if (!name.empty() && name.front() == '@') name.remove_prefix(1);
    return name.substr(0, name.find('\0'));
}

const Substitute* find_substitute(std::string_view name) {
    for (const Substitute& s : substitutes) {
        if (same_name(s.name, name)) return &s;
    }
    return nullptr;
}

struct Candidate {
    FaceFile file;
    std::string family;
    int32_t weight = font_weight::normal;
    bool italic = false;
    int32_t format_rank = 0;  // TrueType first, then CFF, then the rest
};

FcConfig* fontconfig() {
    static FcConfig* config = FcInitLoadConfigAndFonts();
    return config;
}

std::string string_of(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    return FcPatternGetString(pattern, object, 0, &value) == FcResultMatch ? reinterpret_cast<const char*>(value) : "";
}

std::vector<Candidate> list_family(std::string_view family) {
    std::vector<Candidate> found;
    FcConfig* config = fontconfig();
    if (config == nullptr || family.empty()) return found;
    const std::string name(family);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_FONTFORMAT, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (set == nullptr) return found;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        Candidate candidate;
        candidate.file.path = string_of(font, FC_FILE);
        candidate.family = string_of(font, FC_FAMILY);
        int value = 0;
        if (FcPatternGetInteger(font, FC_INDEX, 0, &value) == FcResultMatch) candidate.file.index = value;
        if (FcPatternGetInteger(font, FC_WEIGHT, 0, &value) == FcResultMatch) {
            candidate.weight = FcWeightToOpenType(value);
        }
        if (FcPatternGetInteger(font, FC_SLANT, 0, &value) == FcResultMatch) candidate.italic = value != FC_SLANT_ROMAN;
        const std::string format = string_of(font, FC_FONTFORMAT);
        candidate.format_rank = format == "TrueType" ? 0 : format == "CFF" ? 1 : 2;
        if (!candidate.file.path.empty()) found.push_back(std::move(candidate));
    }
    FcFontSetDestroy(set);
    // Listing order depends on the cache; ours does not.
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        return std::tie(a.format_rank, a.file.path, a.file.index) < std::tie(b.format_rank, b.file.path, b.file.index);
    });
    return found;
}

// Families are listed once; the answers hold for as long as the program runs.
const std::vector<Candidate>& family_faces(std::string_view family) {
    static std::map<std::string, std::vector<Candidate>, std::less<>> listed;
    const std::string key = lowered(family);
    if (const auto found = listed.find(key); found != listed.end()) return found->second;
    return listed.emplace(key, list_family(family)).first->second;
}

// The family fontconfig would draw a generic name ("sans-serif") with.
std::string generic_family(std::string_view generic) {
    static std::map<std::string, std::string, std::less<>> matched;
    if (const auto found = matched.find(generic); found != matched.end()) return found->second;
    std::string family;
    if (FcConfig* config = fontconfig(); config != nullptr && !generic.empty()) {
        const std::string name(generic);
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* font = FcFontMatch(config, pattern, &result); font != nullptr) {
            family = string_of(font, FC_FAMILY);
            FcPatternDestroy(font);
        }
        FcPatternDestroy(pattern);
    }
    return matched.emplace(std::string(generic), family).first->second;
}

const Candidate* best_face(const std::vector<Candidate>& faces, int32_t weight, bool italic) {
    const bool bold = weight >= first_bold_weight;
    auto key = [&](const Candidate& c) {
        return std::tuple{c.italic != italic, (c.weight >= first_bold_weight) != bold, std::abs(c.weight - weight),
                          c.format_rank};
    };
    const auto best = std::min_element(faces.begin(), faces.end(),
                                       [&](const Candidate& a, const Candidate& b) { return key(a) < key(b); });
    return best == faces.end() ? nullptr : &*best;
}

// The faces that draw a substitute: its own family, or the generic one.
const std::vector<Candidate>& substitute_faces(const Substitute& s) {
    const std::vector<Candidate>& own = family_faces(s.family);
    if (!own.empty() || s.generic.empty()) return own;
    return family_faces(generic_family(s.generic));
}

// What a name found nowhere falls back to.
const Substitute& fallback_for(const LogFont& log_font) {
    if (log_font.char_set == char_set::symbol) return *find_substitute("Symbol");
    const uint8_t family = log_font.pitch_and_family & font_family::mask;
    if ((log_font.pitch_and_family & font_pitch::mask) == font_pitch::fixed || family == font_family::modern) {
        return *find_substitute("Courier New");
    }
    if (family == font_family::roman) return *find_substitute("Times New Roman");
    return *find_substitute("Arial");
}

FaceChoice choice_of(const Candidate& face, int32_t weight, bool italic) {
    FaceChoice choice;
    choice.file = face.file;
    choice.embolden = weight - face.weight >= emboldening_step;
    choice.slant = italic && !face.italic;
    choice.weight = choice.embolden ? weight : face.weight;
    return choice;
}

std::optional<FaceChoice> choose_substitute(const Substitute& s, int32_t weight, bool italic) {
    weight = std::max(weight, s.own_weight);
    const Candidate* face = best_face(substitute_faces(s), weight, italic);
    if (face == nullptr) return std::nullopt;
    FaceChoice choice = choice_of(*face, weight, italic);
    choice.name = std::string(s.alias_of.empty() ? s.name : s.alias_of);
    choice.pitch_and_family = s.pitch_and_family;
    choice.char_set = s.char_set;
    choice.outline = s.outline;
    choice.fixed_cell = s.fixed_cell;
    return choice;
}

uint8_t pitch_and_family_of(const FaceDesign& design) {
    return static_cast<uint8_t>((design.fixed_pitch ? font_pitch::fixed : font_pitch::variable) | design.family);
}

}  // namespace

std::optional<FaceChoice> choose_face(const LogFont& log_font) {
    const std::string_view name = plain_name(log_font.face_name);
    const int32_t weight = log_font.weight > 0 ? std::min(log_font.weight, 1000) : font_weight::normal;
    const bool italic = log_font.italic;
    const Substitute* substitute = find_substitute(name);
    std::optional<FaceChoice> choice;
    if (substitute != nullptr) {
        choice = choose_substitute(*substitute, weight, italic);
    } else if (const std::vector<Candidate>& faces = family_faces(name); !faces.empty() && !name.empty()) {
        const Candidate* face = best_face(faces, weight, italic);
        if (const FaceDesign* design = face_design(face->file); design != nullptr) {
            choice = choice_of(*face, weight, italic);
            choice->name = face->family;
            choice->pitch_and_family = pitch_and_family_of(*design);
            choice->char_set = design->mapping == CodeMapping::symbol ? char_set::symbol : char_set::ansi;
            choice->outline = true;
        }
    }
    // Asking for the symbol set gets a symbol face, whatever the name.
    if (choice && log_font.char_set == char_set::symbol && choice->char_set != char_set::symbol) choice.reset();
    if (!choice) choice = choose_substitute(fallback_for(log_font), weight, italic);
    if (!choice) choice = choose_substitute(*find_substitute("Arial"), weight, italic);
    return choice;
}

std::optional<FaceFamily> find_face_family(std::string_view face_name) {
    const std::string_view name = plain_name(face_name);
    if (name.empty()) return std::nullopt;
    if (const Substitute* s = find_substitute(name); s != nullptr) {
        if (!s->alias_of.empty() || substitute_faces(*s).empty()) return std::nullopt;
        return FaceFamily{std::string(s->name), s->pitch_and_family, s->char_set, s->outline};
    }
    const std::vector<Candidate>& faces = family_faces(name);
    if (faces.empty()) return std::nullopt;
    const FaceDesign* design = face_design(faces.front().file);
    if (design == nullptr) return std::nullopt;
    return FaceFamily{faces.front().family, pitch_and_family_of(*design),
                      design->mapping == CodeMapping::symbol ? char_set::symbol : char_set::ansi, true};
}

}  // namespace qs::gfx
