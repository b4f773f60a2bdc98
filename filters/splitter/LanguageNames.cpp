#include "filters/splitter/LanguageNames.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

struct Language {
    std::string_view bibliographic;  // ISO 639-2/B, the form most containers write
    std::string_view terminologic;   // ISO 639-2/T
    std::string_view twoLetter;      // ISO 639-1
    std::string_view englishName;
};

// The ISO 639-2 languages that also have an ISO 639-1 code.
constexpr Language kLanguages[] = {
    {"aar", "aar", "aa", "Afar"},
    {"abk", "abk", "ab", "Abkhazian"},
    {"afr", "afr", "af", "Afrikaans"},
    {"aka", "aka", "ak", "Akan"},
    {"amh", "amh", "am", "Amharic"},
    {"ara", "ara", "ar", "Arabic"},
    {"arg", "arg", "an", "Aragonese"},
    {"asm", "asm", "as", "Assamese"},
    {"ava", "ava", "av", "Avaric"},
    {"ave", "ave", "ae", "Avestan"},
    {"aym", "aym", "ay", "Aymara"},
    {"aze", "aze", "az", "Azerbaijani"},
    {"bak", "bak", "ba", "Bashkir"},
    {"bam", "bam", "bm", "Bambara"},
    {"bel", "bel", "be", "Belarusian"},
    {"ben", "ben", "bn", "Bengali"},
    {"bih", "bih", "bh", "Bihari languages"},
    {"bis", "bis", "bi", "Bislama"},
    {"tib", "bod", "bo", "Tibetan"},
    {"bos", "bos", "bs", "Bosnian"},
    {"bre", "bre", "br", "Breton"},
    {"bul", "bul", "bg", "Bulgarian"},
    {"cat", "cat", "ca", "Catalan"},
    {"cze", "ces", "cs", "Czech"},
    {"cha", "cha", "ch", "Chamorro"},
    {"che", "che", "ce", "Chechen"},
    {"chu", "chu", "cu", "Church Slavic"},
    {"chv", "chv", "cv", "Chuvash"},
    {"cor", "cor", "kw", "Cornish"},
    {"cos", "cos", "co", "Corsican"},
    {"cre", "cre", "cr", "Cree"},
    {"wel", "cym", "cy", "Welsh"},
    {"dan", "dan", "da", "Danish"},
    {"ger", "deu", "de", "German"},
    {"div", "div", "dv", "Divehi"},
    {"dzo", "dzo", "dz", "Dzongkha"},
    {"gre", "ell", "el", "Greek, Modern (1453-)"},
    {"eng", "eng", "en", "English"},
    {"epo", "epo", "eo", "Esperanto"},
    {"est", "est", "et", "Estonian"},
    {"baq", "eus", "eu", "Basque"},
    {"ewe", "ewe", "ee", "Ewe"},
    {"fao", "fao", "fo", "Faroese"},
    {"per", "fas", "fa", "Persian"},
    {"fij", "fij", "fj", "Fijian"},
    {"fin", "fin", "fi", "Finnish"},
    {"fre", "fra", "fr", "French"},
    {"fry", "fry", "fy", "Western Frisian"},
    {"ful", "ful", "ff", "Fulah"},
    {"gla", "gla", "gd", "Gaelic"},
    {"gle", "gle", "ga", "Irish"},
    {"glg", "glg", "gl", "Galician"},
    {"glv", "glv", "gv", "Manx"},
    {"grn", "grn", "gn", "Guarani"},
    {"guj", "guj", "gu", "Gujarati"},
    {"hat", "hat", "ht", "Haitian"},
    {"hau", "hau", "ha", "Hausa"},
    {"heb", "heb", "he", "Hebrew"},
    {"her", "her", "hz", "Herero"},
    {"hin", "hin", "hi", "Hindi"},
    {"hmo", "hmo", "ho", "Hiri Motu"},
    {"hrv", "hrv", "hr", "Croatian"},
    {"hun", "hun", "hu", "Hungarian"},
    {"arm", "hye", "hy", "Armenian"},
    {"ibo", "ibo", "ig", "Igbo"},
    {"ido", "ido", "io", "Ido"},
    {"iii", "iii", "ii", "Sichuan Yi"},
    {"iku", "iku", "iu", "Inuktitut"},
    {"ile", "ile", "ie", "Interlingue"},
    {"ina", "ina", "ia", "Interlingua (International Auxiliary Language Association)"},
    {"ind", "ind", "id", "Indonesian"},
    {"ipk", "ipk", "ik", "Inupiaq"},
    {"ice", "isl", "is", "Icelandic"},
    {"ita", "ita", "it", "Italian"},
    {"jav", "jav", "jv", "Javanese"},
    {"jpn", "jpn", "ja", "Japanese"},
    {"kal", "kal", "kl", "Kalaallisut"},
    {"kan", "kan", "kn", "Kannada"},
    {"kas", "kas", "ks", "Kashmiri"},
    {"geo", "kat", "ka", "Georgian"},
    {"kau", "kau", "kr", "Kanuri"},
    {"kaz", "kaz", "kk", "Kazakh"},
    {"khm", "khm", "km", "Central Khmer"},
    {"kik", "kik", "ki", "Kikuyu"},
    {"kin", "kin", "rw", "Kinyarwanda"},
    {"kir", "kir", "ky", "Kirghiz"},
    {"kom", "kom", "kv", "Komi"},
    {"kon", "kon", "kg", "Kongo"},
    {"kor", "kor", "ko", "Korean"},
    {"kua", "kua", "kj", "Kuanyama"},
    {"kur", "kur", "ku", "Kurdish"},
    {"lao", "lao", "lo", "Lao"},
    {"lat", "lat", "la", "Latin"},
    {"lav", "lav", "lv", "Latvian"},
    {"lim", "lim", "li", "Limburgan"},
    {"lin", "lin", "ln", "Lingala"},
    {"lit", "lit", "lt", "Lithuanian"},
    {"ltz", "ltz", "lb", "Luxembourgish"},
    {"lub", "lub", "lu", "Luba-Katanga"},
    {"lug", "lug", "lg", "Ganda"},
    {"mah", "mah", "mh", "Marshallese"},
    {"mal", "mal", "ml", "Malayalam"},
    {"mar", "mar", "mr", "Marathi"},
    {"mac", "mkd", "mk", "Macedonian"},
    {"mlg", "mlg", "mg", "Malagasy"},
    {"mlt", "mlt", "mt", "Maltese"},
    {"mon", "mon", "mn", "Mongolian"},
    {"mao", "mri", "mi", "Maori"},
    {"may", "msa", "ms", "Malay"},
    {"bur", "mya", "my", "Burmese"},
    {"nau", "nau", "na", "Nauru"},
    {"nav", "nav", "nv", "Navajo"},
    {"nbl", "nbl", "nr", "Ndebele, South"},
    {"nde", "nde", "nd", "Ndebele, North"},
    {"ndo", "ndo", "ng", "Ndonga"},
    {"nep", "nep", "ne", "Nepali"},
    {"dut", "nld", "nl", "Dutch"},
    {"nno", "nno", "nn", "Norwegian Nynorsk"},
    {"nob", "nob", "nb", "Bokmål, Norwegian"},
    {"nor", "nor", "no", "Norwegian"},
    {"nya", "nya", "ny", "Chichewa"},
    {"oci", "oci", "oc", "Occitan (post 1500)"},
    {"oji", "oji", "oj", "Ojibwa"},
    {"ori", "ori", "or", "Oriya"},
    {"orm", "orm", "om", "Oromo"},
    {"oss", "oss", "os", "Ossetian"},
    {"pan", "pan", "pa", "Panjabi"},
    {"pli", "pli", "pi", "Pali"},
    {"pol", "pol", "pl", "Polish"},
    {"por", "por", "pt", "Portuguese"},
    {"pus", "pus", "ps", "Pushto"},
    {"que", "que", "qu", "Quechua"},
    {"roh", "roh", "rm", "Romansh"},
    {"rum", "ron", "ro", "Romanian"},
    {"run", "run", "rn", "Rundi"},
    {"rus", "rus", "ru", "Russian"},
    {"sag", "sag", "sg", "Sango"},
    {"san", "san", "sa", "Sanskrit"},
    {"sin", "sin", "si", "Sinhala"},
    {"slo", "slk", "sk", "Slovak"},
    {"slv", "slv", "sl", "Slovenian"},
    {"sme", "sme", "se", "Northern Sami"},
    {"smo", "smo", "sm", "Samoan"},
    {"sna", "sna", "sn", "Shona"},
    {"snd", "snd", "sd", "Sindhi"},
    {"som", "som", "so", "Somali"},
    {"sot", "sot", "st", "Sotho, Southern"},
    {"spa", "spa", "es", "Spanish"},
    {"alb", "sqi", "sq", "Albanian"},
    {"srd", "srd", "sc", "Sardinian"},
    {"srp", "srp", "sr", "Serbian"},
    {"ssw", "ssw", "ss", "Swati"},
    {"sun", "sun", "su", "Sundanese"},
    {"swa", "swa", "sw", "Swahili"},
    {"swe", "swe", "sv", "Swedish"},
    {"tah", "tah", "ty", "Tahitian"},
    {"tam", "tam", "ta", "Tamil"},
    {"tat", "tat", "tt", "Tatar"},
    {"tel", "tel", "te", "Telugu"},
    {"tgk", "tgk", "tg", "Tajik"},
    {"tgl", "tgl", "tl", "Tagalog"},
    {"tha", "tha", "th", "Thai"},
    {"tir", "tir", "ti", "Tigrinya"},
    {"ton", "ton", "to", "Tonga (Tonga Islands)"},
    {"tsn", "tsn", "tn", "Tswana"},
    {"tso", "tso", "ts", "Tsonga"},
    {"tuk", "tuk", "tk", "Turkmen"},
    {"tur", "tur", "tr", "Turkish"},
    {"twi", "twi", "tw", "Twi"},
    {"uig", "uig", "ug", "Uighur"},
    {"ukr", "ukr", "uk", "Ukrainian"},
    {"urd", "urd", "ur", "Urdu"},
    {"uzb", "uzb", "uz", "Uzbek"},
    {"ven", "ven", "ve", "Venda"},
    {"vie", "vie", "vi", "Vietnamese"},
    {"vol", "vol", "vo", "Volapük"},
    {"wln", "wln", "wa", "Walloon"},
    {"wol", "wol", "wo", "Wolof"},
    {"xho", "xho", "xh", "Xhosa"},
    {"yid", "yid", "yi", "Yiddish"},
    {"yor", "yor", "yo", "Yoruba"},
    {"zha", "zha", "za", "Zhuang"},
    {"chi", "zho", "zh", "Chinese"},
    {"zul", "zul", "zu", "Zulu"},
};

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

const Language* Find(std::string_view code)
{
    const std::string lower = Lower(code);
    for (const Language& language : kLanguages)
        if (lower == language.bibliographic || lower == language.terminologic || lower == language.twoLetter)
            return &language;
    return nullptr;
}

}  // namespace

std::string NormalizeLanguage(std::string_view tag)
{
    if (tag.empty()) return "und";
    if (const Language* language = Find(tag)) {
        const std::string lower = Lower(tag);
        return lower.size() == 3 ? lower : std::string(language->bibliographic);
    }
    return tag.size() == 3 ? Lower(tag) : "und";
}

std::string_view EnglishLanguageName(std::string_view code)
{
    const Language* language = Find(code);
    return language ? language->englishName : std::string_view();
}

bool SameLanguage(std::string_view a, std::string_view b)
{
    const Language* first = Find(a);
    if (first) return first == Find(b);
    return !a.empty() && Lower(a) == Lower(b);
}

std::vector<std::string> SplitLanguageList(std::string_view list)
{
    std::vector<std::string> codes;
    size_t begin = 0;
    while (begin <= list.size()) {
        const size_t end = std::min(list.find(',', begin), list.size());
        std::string_view item = list.substr(begin, end - begin);
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.front()))) item.remove_prefix(1);
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.back()))) item.remove_suffix(1);
        if (!item.empty()) codes.push_back(Lower(item));
        begin = end + 1;
    }
    return codes;
}
