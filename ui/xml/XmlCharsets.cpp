/*
 * Turns the character-set name of an encoding declaration into a code page number through a hashed
 * search of a constant string table. CodePageOfCharsetName first settles the empty name, the
 * UTF-32 names in capitals and names too long for the table, then folds A-Z to small letters while
 * summing the characters. The sum picks one bucket, a single string of entries laid end to end,
 * which is walked by each entry's own length until a name matches or the string ends. The table is
 * constant and the working buffer is local, so calls share no changing state.
 */
#include "ui/xml/XmlCharsets.h"

#include <cstdint>

namespace xml {

namespace {

// Names in small letters, bucketed by the sum of their characters mod 155. Entry: name
// length (two digits), code page (five digits), name.
constexpr int kCharsetBuckets = 155;
// Entries have no separator, so the two-digit length alone tells where a name stops and the next
// entry starts: 0600850ibm8501000858ccsid00858 reads as 06, 00850, ibm850, then 10, 00858,
// ccsid00858. A wrong length would shift the reading of everything after it in that bucket. A new
// name must be in small letters, because only the wanted name is folded, and must go in the bucket
// its sum gives: utf-8 adds up to 436, and 436 mod 155 is 126.
constexpr const char16_t* kCharsetTable[kCharsetBuckets] = {
    u"0800949ksc_5601",
    u"0920003x-cp200031920932cseucpkdfmtjapanese",
    u"0920004x-cp200040228591l11250221_iso-2022-jp",
    u"0920005x-cp200050228592l2",
    u"0600850ibm8501000858ccsid008580228593l3",
    u"0600437ibm4370600860ibm8600701201ucs-2be0228594l4",
    u"0600852ibm8520600861ibm8610501250ms-ee0228599l50751932cp51932",
    u"0700858cp008580600862ibm8621010021x-mac-thai0620127ibm3670920261x-cp20261",
    u"0600737ibm7370600863ibm8630500869cp-gr1057003x-iscii-be",
    u"0600855ibm8550600864ibm8640628591ibm8190750221ms50221",
    u"0600775ibm7750600865ibm8650300949uhc1028591iso-ir-1000228605l91057002x-iscii-de",
    u"0600857ibm8570500861cp-is0600866ibm8661028592iso-ir-1011028594iso-ir-110",
    u"0950227x-cp50227",
    u"0320866koi1628598csisolatinhebrew1057008x-iscii-ka",
    u"0600869ibm8691000950big5-hkscs1220106x-ia5-german",
    u"0701200ucs-2le0712001utf32be0920269x-cp202691057009x-iscii-ma",
    u"0500437cspc80800708asmo-7080612000utf-320920936x-cp209361765000unicode-1-1-utf-7",
    u"1200775ebcdic-cp-be0701201utf16be0628598hebrew0551932x-euc1765001unicode-1-1-utf-81765001unicode-2-0-utf-8",
    u"0601200utf-161028595iso-ir-1441028597iso-ir-1260728605latin-91057011x-iscii-pa",
    u"1028593iso-ir-1091028596iso-ir-1270751932ms51932",
    u"0600949korean0801253ms-greek0920949x-cp209491128605iso_8859-151050225iso2022-kr",
    u"1200775ebcdic-cp-ch1028598iso-ir-1381450221iso-2022-jp-ms1057006x-iscii-as",
    u"1028599iso-ir-1481057004x-iscii-ta",
    u"1000949iso-ir-1490820127us-ascii",
    u"",
    u"1900850cspc850multilingual1000936gb_2312-800712000utf32le",
    u"1300949csksc560119871057005x-iscii-te1965000x-unicode-2-0-utf-7",
    u"0701200utf16le0928591iso8859-11965001x-unicode-2-0-utf-8",
    u"1000932x-ms-cp9321420002x_chinese-eten0520866koi8r0928592iso8859-2",
    u"1320000x-chinese-cns0928593iso8859-31138598iso8859-8-i1057010x-iscii-gu",
    u"0928594iso8859-4",
    u"0928595iso8859-51150221csiso2022jp",
    u"0900154csptcp1540928596iso8859-6",
    u"1400154cyrillic-asian0900932shift_jis0928597iso8859-7",
    u"0928598iso8859-81150225csiso2022kr1057007x-iscii-or",
    u"0721866koi8-ru0928599iso8859-9",
    u"0910000macintosh",
    u"",
    u"",
    u"",
    u"0800936gb2312801210004x-mac-arabic1520108x-ia5-norwegian0628598visual",
    u"",
    u"0829001x-europa",
    u"",
    u"1510079x-mac-icelandic",
    u"0800932sjis-win1128591csisolatin1",
    u"1128592csisolatin2",
    u"1400949ks_c_5601-19871128593csisolatin3",
    u"1128594csisolatin4",
    u"1400949ks_c_5601-19890400950big51128595csisolatin5",
    u"0500775cp5001565000csunicode11utf7",
    u"0501361johab",
    u"1100437codepage4371100932windows-932",
    u"1800862cspc862latinhebrew1310081x-mac-turkish",
    u"",
    u"0500154cp1540800775csibm5000701256ms-arab",
    u"1100936windows-9360520127ascii",
    u"1100874windows-8741528597csisolatingreek",
    u"0500850cp850",
    u"0500437cp4370700720dos-7200500860cp8600500932cp9320500950cp9501650222_iso-2022-jp$sio",
    u"0500852cp8520500861cp8610700949ksc56010812001utf-32be",
    u"0500853cp8530500862cp8620520127cp3670528597greek",
    u"0500737cp7370500863cp8630801201utf-16be1150220iso-2022-jp",
    u"0500855cp8550500864cp8640500936cp9364520932extended_unix_code_packed_format_for_japanese0528591cp819",
    u"0500775cp7750800860csibm8600500865cp8650500874cp874",
    u"0500857cp8570800861csibm8610500866cp8661101201unicodefffe1150225iso-2022-kr",
    u"0500858cp8580700862dos-8620701255ms-hebr",
    u"0800863csibm8630500949cp9491210005x-mac-hebrew",
    u"1600437cspc8codepage4370800855csibm8550800864csibm8640500869cp8690700874tis-620",
    u"0800865csibm8650700874dos-8740800932ms_kanji0800950x-x-big50420866koi8",
    u"0800857csibm8570800866csibm8661210003x-mac-korean0812000utf-32le",
    u"",
    u"0500154pt1540500932ms9320801200utf-16le1028591iso-8859-1",
    u"0800869csibm8690620866koi8-r1028592iso-8859-2",
    u"1500936csiso58gb2312800820127iso-ir-61028593iso-8859-30828597elot_9281238598iso-8859-8-i",
    u"1028594iso-8859-4",
    u"0800852cspcp8520500936ms9360701252ms-ansi0621866koi8-u1028595iso-8859-5",
    u"2400858pc-multilingual-850+euro0220127us1028596iso-8859-6",
    u"1028597iso-8859-71028603iso8859-13",
    u"1320000x-chinese_cns1028598iso-8859-8",
    u"1828595csisolatincyrillic1028599iso-8859-91028605iso8859-15",
    u"0465001utf8",
    u"1510017x-mac-ukrainian",
    u"",
    u"0828595cyrillic",
    u"0900936gb2312-80",
    u"",
    u"0720866cskoi8r1528591iso_8859-1:1987",
    u"1528592iso_8859-2:1987",
    u"1354936iso-4873:1986",
    u"0700932sjis-ms1528593iso_8859-3:1988",
    u"0600936gb23120701251ms-cyrl1528594iso_8859-4:1988",
    u"1528595iso_8859-5:19881528596iso_8859-6:1987",
    u"1528597iso_8859-7:1987",
    u"1300932shifft_jis-ms1201250windows-1250",
    u"0900949ks_c_56011201251windows-12511110000csmacintosh0810029x-mac-ce1528598iso_8859-8:1988",
    u"0601200cp12001201252windows-1252",
    u"1400949ks_c_5601_19870601201cp12011201253windows-12531528599iso_8859-9:19891052936hz-gb-2312",
    u"1201254windows-1254",
    u"1000936csgb2312801201255windows-1255",
    u"1100932windows-31j1201256windows-1256",
    u"0601133cp11330601250cp12501201257windows-1257",
    u"0601125cp11250601251cp12511201258windows-1258",
    u"0601252cp12520701254ms-turk",
    u"0601253cp12530601361cp1361",
    u"0800949ks-c56010601254cp1254",
    u"0601255cp12550651936euc-cn",
    u"0601256cp1256",
    u"0800858ibm008580600950csbig50601257cp1257",
    u"0601258cp1258",
    u"0520105x-ia5",
    u"0801250x-cp12501110006x-mac-greek0738598logical",
    u"0801251x-cp1251",
    u"",
    u"1200932cswindows31j1410001x-mac-japanese",
    u"0700936chinese0720127csascii0620932euc-jp",
    u"0501200ucs-20851936x-euc-cn",
    u"0628597greek8",
    u"0651949euc-kr",
    u"",
    u"0628591latin1",
    u"1100874iso-8859-110628592latin2",
    u"1420127ansi_x3.4-19681420127ansi_x3.4-19861028591iso_8859-10628593latin3",
    u"0701200unicode1028592iso_8859-20628594latin41128603iso-8859-13",
    u"1410082x-mac-croatian1028593iso_8859-30628599latin5",
    u"1028594iso_8859-41128605iso-8859-150851932x-euc-jp0565000utf-7",
    u"1300775cspc775baltic0512000utf321028595iso_8859-50565001utf-8",
    u"0601252x-ansi1710002x-mac-chinesetrad1028596iso_8859-6",
    u"0700154ptcp1540501200utf161410010x-mac-romanian1028597iso_8859-70628605latin9",
    u"0900936iso-ir-581028598iso_8859-8",
    u"1028599iso_8859-9",
    u"0400932sjis1350221iso2022-jp-ms",
    u"0751949cseuckr",
    u"1420002x-chinese-eten",
    u"1410007x-mac-cyrillic",
    u"1000932shifft_jis",
    u"0828596ecma-114",
    u"",
    u"0900932shift-jis",
    u"0701256cp1256 1320107x-ia5-swedish",
    u"0828597ecma-118",
    u"0600932x-sjis1710008x-mac-chinesesimp1628596csisolatinarabic",
    u"",
    u"0754936gb18030",
    u"0712000cp120001350221windows-50221",
    u"0900932sjis-open0500936cn-gb0712001cp120010628596arabic",
    u"",
    u"",
    u"0700950cn-big51001133ibm-cp11330920127iso646-us",
    u"",
    u"0800936csgb23120900949ks-c-56010310000mac",
    u"1001257winbaltrim1020127iso-ir-6us0750221cp50221",
    u"1000932csshiftjis",
    u"0300936gbk0765001cp65001",
    u"0920001x-cp200011620127iso_646.irv:19911351932windows-51932",
};

// The largest length two decimal digits can hold, so a longer name cannot be in the table. It also
// sizes the stack buffer for the folded name.
constexpr size_t kLongestLookedUpName = 99;

// Does no range check; it is applied to the digits at the head of a table entry, not to characters
// of the caller's name.
int Digit(char16_t c) {
    return c - u'0';
}

}  // namespace

int32_t CodePageOfCharsetName(std::u16string_view name) {
    if (name.empty()) return kAnsiCodePage;
    // Compared before folding, so only capitals take this path: UTF-32BE gives the marker, while
    // utf-32be goes on to the table and gives 12001. The test has to come before the table search,
    // which would find the folded UTF-32 there as 12000. For a name shorter than six characters
    // substr returns what there is.
    if (name.substr(0, 6) == u"UTF-32") return kUtf32Marker;
    // Must stay ahead of the copy loop, which writes one unit of the buffer for each unit of the
    // name with no check of its own.
    if (name.size() > kLongestLookedUpName) return kUnknownCharset;
    char16_t lower[kLongestLookedUpName];
    uint32_t sum = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        char16_t c = name[i];
        // Only A-Z is folded; other characters, spaces and non-ASCII letters included, enter the
        // sum and the comparison as they are. At most 99 units of 16 bits are added, so the sum
        // cannot overflow.
        lower[i] = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
        sum += lower[i];
    }
    // The buffer has no terminator, so the view takes its length from the name.
    std::u16string_view wanted(lower, name.size());
    // An empty bucket is an empty string, so the body is not entered and the name is unknown.
    // Otherwise each step lands on the next entry or on the terminator, which ends the walk.
    for (const char16_t* entry = kCharsetTable[sum % kCharsetBuckets]; *entry;) {
        const int digits = Digit(entry[0]) * 10 + Digit(entry[1]);
        size_t length = static_cast<size_t>(digits);
        // Five digits padded with zeros on the left: 00949 gives 900 + 40 + 9 = 949, and 65001
        // gives 60000 + 5000 + 1.
        int32_t codePage = Digit(entry[2]) * 10000 + Digit(entry[3]) * 1000 + Digit(entry[4]) * 100 +
                           Digit(entry[5]) * 10 + Digit(entry[6]);
        // Sharing a bucket means only that the sums agree modulo 155, so the whole name is
        // compared, length included. Spelling variants need their own entries: utf8 sits in bucket
        // 81, utf-8 in bucket 126.
        if (std::u16string_view(entry + 7, length) == wanted) return codePage;
        // Skips the seven digits and the name, 12 units for utf-8.
        entry += 7 + length;
    }
    return kUnknownCharset;
}

}  // namespace xml
