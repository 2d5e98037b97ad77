/*
 * Turns the editor's Swedish texts into English while English is the current language, by looking
 * each text up in a hash table built once from the textPairs rows. translate tries the whole text
 * first, then the text without its surrounding whitespace, and returns its input unchanged when
 * neither matches. translateComponentTree walks a component and all its descendants and runs every
 * text they hold through translate, so it only affects texts that have already been set. In
 * Swedish, or before the language is loaded, every entry point returns without changing anything.
 */
#include "TextTable.h"

#include "LanguageSettings.h"

// Swedish first, English second; written once and never changed.
const TextPair textPairs[] = {
    { "KARTAN", "THE MAP" },
    { "XYLOFON", "XYLOPHONE" },
    { "VIBRAFON", "VIBRAPHONE" },
    { "TRÄBLOCK", "WOODBLOCK" },
    { "TEMPELBLOCK", "TEMPLE BLOCK" },
    { "KLAVES", "CLAVES" },
    { "KOBJÄLLRA", "COWBELL" },
    { "KYRKKLOCKA", "CHURCH BELL" },
    { "RÖRKLOCKA", "TUBULAR BELL" },
    { "STÅLPANNA", "STEEL PAN" },
    { "PLÅT", "SHEET METAL" },
    { "GLASFLASKA", "GLASS BOTTLE" },
    { "VINGLAS", "WINE GLASS" },
    { "LOGGTRUMMA", "LOG DRUM" },
    { "STÄNGT RÖR", "CLOSED PIPE" },
    { "FJÄDER", "SPRING" },
    { "BURK", "CAN" },
    { "STÄD", "ANVIL" },
    { "STEN", "STONE" },
    { "HAMMARE", "HAMMER" },
    { "GUMMI", "RUBBER" },
    { "FILT", "FELT" },
    { "NAGEL", "NAIL" },
    { "BORSTE", "BRUSH" },
    { "PINNE", "STICK" },
    { "STUDS", "BOUNCE" },
    { "SKRAP", "SCRAPE" },
    { "TORR", "DRY" },
    { "dub · ett enda ping", "dub · a single ping" },
    { "SNED", "TILTED" },
    { "snubbel · kaos", "stumble · chaos" },
    { "trä · fyllesväng", "wood · drunk swing" },
    { "KALL", "COLD" },
    { "metall · precision", "metal · precision" },
    { "HÅRDHET", "HARDNESS" },
    { "SKALA", "SCALE" },
    { "OKTAV", "OCTAVE" },
    { "NIVÅ", "LEVEL" },
    { "GHOST GATE: knacket väntar tills kicken har släppt", "GHOST GATE: the knock waits until the kick has let go" },
    { "DAMM", "DUST" },
    { "SLÄP", "DRAG" },
    { "TRYCK", "PRESSURE" },
    { "SVANS", "TAIL" },
    { "BOTTEN", "BOTTOM" },
    { "RÖSTER", "VOICES" },
    { "VANDRA", "WANDER" },
    { "Kropp under knacket: en ton som faller, som en trumma", "Body under the knock: a falling tone, like a drum" },
    { "Längre svans än DECAY tillåter: upp till fem gånger", "A longer tail than DECAY allows: up to five times" },
    { "Högpasset: lägre = fetare, högre = håller undan för kick och bas", "The highpass: lower = phatter, higher = stays out of the way of kick and bass" },
    { "Hur många knack som får ringa samtidigt", "How many knocks may ring at the same time" },
    { "Chans att ett slag tar en annan kropp. Mycket = varje slag är ett nytt instrument", "Chance that a hit takes another body. A lot = every hit is a new instrument" },
    { "KROPP: vad som blir slaget på. KARTAN = hörnens övertoner som förut.", "BODY: what gets hit. THE MAP = the corner overtones as before." },
    { "SLAG: hur kroppen sätts igång. HAMMARE = ratten till vänster.", "HIT: how the body is set off. HAMMER = the knob on the left." },
    { "Sekvensens takt", "The sequence rate" },
    { "Ny kropp, nytt slag och nytt material på en gång", "New body, new hit and new material at once" },
    { "STEG A", "STEPS A" },
    { "SLAG A", "HITS A" },
    { "ROTERA", "ROTATE" },
    { "STEG B", "STEPS B" },
    { "SLAG B", "HITS B" },
    { "SKEV", "SKEW" },
    { "TON", "TONE" },
    { "SPRIDNING", "SPREAD" },
    { "Slagen kommer olika sent, aldrig före takten. Udda steg släpar lite extra.", "The hits come at different lateness, never before the beat. Odd steps drag a little extra." },
    { "Hur mycket tonerna hoppar runt grundtonen (kvint, oktav, moll)", "How much the notes jump around the root (fifth, octave, minor)" },
    { "OMBREK spelar själv i Bitwigs takt. Av: bara MIDI in.", "OMBREK plays by itself in your DAW's tempo. Off: MIDI in only." },
    { "Nytt ljud, alltid inom genren", "A new sound, always within the genre" },
    { "Små förändringar av det du har", "Small changes to what you have" },
    { "KLANG", "TONE" },
    { "KARTA", "MAP" },
    { "RYTM", "RHYTHM" },
    { "Täthet", "Density" },
    { "Dubbelklicka och skriv ett frö för att hämta tillbaka ett kast", "Double-click and type a seed to bring back a roll" },
    { "KANAL ALLA", "CHANNEL ALL" },
    { "KANAL", "CHANNEL" },
    { "Lyssna bara på en MIDI-kanal, t.ex. den KLONK skickar på", "Listen to just one MIDI channel, e.g. the one KLONK sends on" },
    { "MIKROTONAL KNACK-RESONATOR", "MICROTONAL KNOCK RESONATOR" },
    { "FRÖ", "SEED" },
    { "SLAGET", "THE HIT" },
    { "DET SKEVA", "THE SKEW" },
    { "UT", "OUT" },
    { "SKYDDSRÄCKE", "GUARD RAIL" },
    { "MER LJUD", "MORE SOUND" },
    { "SKEV SEKVENS", "SKEWED SEQUENCE" },
    { "ÖVERTONER", "OVERTONES" },
    { "MAKRON", "MACROS" },
    { "LÅS", "LOCK" },
    { "TÄTHET ·", "DENSITY ·" },
    { "/ 8 SLAG SPELAS", "/ 8 HITS PLAY" },
    { "HISTORIK · ÅNGRA", "HISTORY · UNDO" },
    { "DUBBELKLICKA FRÖ FÖR ATT SKRIVA IN ETT", "DOUBLE-CLICK SEED TO TYPE ONE IN" },
    { "Släng tärningen för bara den här sektionen", "Roll the dice for just this section" },
    { "SPELA SJÄLV", "PLAY BY ITSELF" },
    { "KNACK!", "KNOCK!" },
    { "KAST", "ROLL" },
    { "KNUFF", "NUDGE" },
    { "TRÄ", "WOOD" },
    { "BAKELIT", "BAKELITE" },
    { "STÅL", "STEEL" },
    { "LUFT", "AIR" },
    { "Hårdhet", "Hardness" },
    { "Skala", "Scale" },
    { "KERAMIK", "CERAMIC" },
    { "METALL", "METAL" },
    { "GLAS", "GLASS" },
    { "Damm", "Dust" },
    { "Släp", "Drag" },
    { "Frö", "Seed" },
    { "Oktav", "Octave" },
    { "Kick-not", "Kick note" },
    { "Nivå", "Level" },
    { "Kanal", "Channel" },
    { "ALLA", "ALL" },
    { "Kropp", "Body" },
    { "Slag", "Hits" },
    { "Svans", "Tail" },
    { "Botten", "Bottom" },
    { "Röster", "Voices" },
    { "Tryck", "Pressure" },
    { "Vandra", "Wander" },
    { "Spela själv", "Play by itself" },
    { "Ring A steg", "Ring A steps" },
    { "Ring A slag", "Ring A hits" },
    { "Rotera", "Rotate" },
    { "Ring B steg", "Ring B steps" },
    { "Ring B slag", "Ring B hits" },
    { "Takt", "Rate" },
    { "Skev", "Skew" },
    { "Ton", "Pitch" },
    { "Spridning", "Spread" },
};

// The keys are the Swedish rows' bytes and the values point straight at the English literals in
// textPairs, so the pointers stay valid for the whole program.
const TextTable& buildTextTable()
{
    // A function-local static is built on the first call only, and the language makes that
    // construction happen once even if two threads make the first call together.
    static const TextTable table = []
    {
        TextTable t;
        // Sized for all 130 rows up front, so none of the inserts below rehashes.
        t.reserve (std::size (textPairs));

        for (const auto& row : textPairs)
            t.emplace (row.swedish, row.english); // an existing key keeps its first row

        return t;
    }();

    return table;
}

namespace
{
const char* findEnglish (const TextTable& table, const juce::String& text)
{
    // toStdString gives the UTF-8 bytes, so a match needs a row's exact bytes: case and the middle
    // dot count, which is why "Täthet" and "TÄTHET ·" are separate rows.
    const auto found = table.find (text.toStdString());
    return found != table.end() ? found->second : nullptr;
}
} // namespace

juce::String translate (const juce::String& text)
{
    // Returning here means the table is never built while Swedish is shown, and an empty text is
    // never looked up.
    if (! languageLoaded || ! languageIsEnglish() || text.isEmpty())
        return text;

    const auto& table = buildTextTable();

    // An exact row wins, e.g. "KAST" gives "ROLL".
    if (const auto* english = findEnglish (table, text))
        return juce::String::fromUTF8 (english);

    // "Täthet " or " / 8 SLAG SPELAS": translate the core, keep the blanks around it.
    const auto trimmed = text.trim();

    // A trimmed text equal to the input means there was no whitespace to strip, and that text
    // already failed the exact lookup; an empty trimmed text means the input was only whitespace.
    if (trimmed.isEmpty() || trimmed == text)
        return text;

    const auto* english = findEnglish (table, trimmed);

    // A text with no row at all is shown exactly as it came.
    if (english == nullptr)
        return text;

    // Everything before trimmed is whitespace and trimmed starts with a non-blank, so its first
    // occurrence begins right after the leading blanks. For " / 8 SLAG SPELAS" start is 1 and the
    // result is " / 8 HITS PLAY".
    const auto start = text.indexOf (trimmed);
    return text.substring (0, start) + juce::String::fromUTF8 (english) + text.substring (start + trimmed.length());
}

juce::String translate (const char* utf8Text)
{
    // A null pointer becomes the empty text, which the other overload returns unchanged.
    return ::translate (utf8Text != nullptr ? juce::String::fromUTF8 (utf8Text) : juce::String());
}

void translateComponentTree (juce::Component* component)
{
    // In Swedish the whole tree is left as it stands and no child is visited.
    if (! languageLoaded || ! languageIsEnglish() || component == nullptr)
        return;

    // These casts are not exclusive: one component can pass several of them, and each text it
    // holds is translated in turn.
    if (auto* button = dynamic_cast<juce::Button*> (component))
        button->setButtonText (::translate (button->getButtonText()));

    if (auto* label = dynamic_cast<juce::Label*> (component))
        label->setText (::translate (label->getText()), juce::dontSendNotification);

    if (auto* box = dynamic_cast<juce::ComboBox*> (component))
    {
        // Each item keeps its ID while its text changes, so selecting by ID still finds the same
        // item.
        for (int i = 0; i < box->getNumItems(); ++i)
            box->changeItemText (box->getItemId (i), ::translate (box->getItemText (i)));

        // The placeholder texts for no selection and for no items are translated as well.
        box->setTextWhenNothingSelected (::translate (box->getTextWhenNothingSelected()));
        box->setTextWhenNoChoicesAvailable (::translate (box->getTextWhenNoChoicesAvailable()));
        // The items already carry their English texts, so this re-selects the same item
        // without a change message: an attachment on the box writes nothing.
        box->setText (::translate (box->getText()), juce::dontSendNotification);
    }

    // An empty tooltip goes through translate's early return and stays empty.
    if (auto* tooltipClient = dynamic_cast<juce::SettableTooltipClient*> (component))
        tooltipClient->setTooltip (::translate (tooltipClient->getTooltip()));

    // Depth first: a component's own texts are done before those of its children, at any depth.
    for (auto* child : component->getChildren())
        translateComponentTree (child);
}
