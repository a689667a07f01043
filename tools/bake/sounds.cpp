/*
 * Turns recipes of simple waves and filtered noise into 16-bit mono samples, and packs samples as
 * WAV. A cue name picks a row of voices and a music name picks a composing function; both sum into
 * a buffer of doubles, which is scaled to a fixed peak and rounded once at the end. Noise comes
 * from a generator created afresh for each sound and seeded from a string, so a result depends
 * neither on what was baked before nor on the thread that bakes it. The finished samples go back
 * to the caller, and the WAV bytes and the file writing are separate steps after that.
 */
#include "tools/bake/sounds.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>

#include "engine/math/animation_math.h"

namespace Ombrel::Bake {

namespace {

using Engine::TauDouble;

enum class Wave { Sine, Triangle, Square, Noise };

// One partial of a cue: a tone (or a filtered noise) gliding from F0 to F1 Hz, starting at Start s and
// decaying over Length s (or, for a swell, rising and falling). For noise F0 and F1 are the cut-off of its
// low-pass filter.
struct Voice {
    // The recipe table and the music fill these fields by position, so their order must stay:
    // {Sine, 1320, 1320, 0.04, 0.15, 0.6} is a steady 1320 Hz tone from 0.04 s to 0.19 s at gain
    // 0.6.
    Wave Kind;
    // F0 and F1 must be above zero, because the glide works with their ratio. Gain only sets the
    // balance between the voices of one sound, since the finished mix is rescaled to a fixed peak.
    double F0, F1, Start, Length, Gain = 1;
    bool Swell = false;
};

struct CueRecipe {
    std::string_view Name;
    std::vector<Voice> Voices;
};

// A small deterministic generator, so noise is the same on every bake.
class Noise {
  public:
    // The multiplier is odd, so different seeds always give different starting states.
    explicit Noise(std::uint32_t seed) : _state(seed * 2654435761u + 1) {}
    double Next() {
        _state = _state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in a generator of this kind. The 24 left,
        // divided by 2^23, run from 0 to just under 2, so the result lies in [-1, 1).
        return (_state >> 8) / double(1 << 23) - 1;
    }

  private:
    std::uint32_t _state;
};

// The 32-bit FNV-1a hash of the name. Renaming a cue that has a noise voice therefore changes how
// its noise sounds.
std::uint32_t Seed(std::string_view name) {
    std::uint32_t h = 2166136261u;
    // Without the cast, a char above 127 could be negative and hash differently where char is
    // signed.
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Phase counts whole cycles, and only its fraction matters. Noise never gets here, as AddVoice
// handles it itself.
double Oscillator(Wave kind, double phase) {
    const double x = phase - std::floor(phase);
    switch (kind) {
        case Wave::Triangle:
            // Starts at its peak: 1 at x = 0, -1 at x = 0.5 and back to 1. The attack ramp in
            // AddVoice keeps that first step from clicking.
            return 4 * std::fabs(x - 0.5) - 1;
        case Wave::Square:
            return std::tanh(4 * std::sin(TauDouble * x));  // rounded, so it does not buzz
        default:
            return std::sin(TauDouble * x);
    }
}

// Adds one voice into `out` at offset `at` seconds; samples beyond the end wrap around when `wrap`, which
// keeps loops seamless.
void AddVoice(std::vector<double>& out, const Voice& v, double at, Noise& noise, bool wrap) {
    const int start = static_cast<int>(std::lround((at + v.Start) * SampleRate));
    const int count = static_cast<int>(std::lround(v.Length * SampleRate));
    // Short ramps at both ends prevent clicks. The quarter-length limit keeps them from
    // overlapping in very short voices: a 0.05 s tick still gets the full 6 ms and 12 ms, while a
    // 0.02 s voice would get 5 ms for each.
    const double attack = std::min(0.006, v.Length / 4), release = std::min(0.012, v.Length / 4);
    double phase = 0, filtered = 0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / SampleRate;
        const double share = t / v.Length;
        const double frequency = v.F0 * std::pow(v.F1 / v.F0, share);  // an even glide in pitch
        double sample;
        if (v.Kind == Wave::Noise) {
            // The coefficient of a one-pole low-pass filter, worked out per sample because the
            // cut-off glides. At 600 Hz it is about 0.08, a dull rumble; at 6000 Hz about 0.54, a
            // bright hiss.
            const double k = 1 - std::exp(-TauDouble * frequency / SampleRate);
            filtered += (noise.Next() - filtered) * k;
            sample = filtered * 1.6;
        } else {
            sample = Oscillator(v.Kind, phase);
            // Phase is accumulated instead of computed as frequency times t, which would give the
            // wrong pitch during a glide.
            phase += frequency / SampleRate;
        }
        // The decay has only fallen to exp(-4), about 0.018, when the voice ends, so the release
        // ramp below must take it the rest of the way to silence.
        double envelope = v.Swell ? std::sin(std::numbers::pi * share) : std::exp(-4.0 * share);
        if (t < attack) envelope *= t / attack;
        if (v.Length - t < release) envelope *= (v.Length - t) / release;
        int index = start + i;
        if (wrap) index %= static_cast<int>(out.size());
        // Start and length are rounded separately, so without wrapping a voice may run a sample
        // past the buffer; that sample is dropped.
        if (index < 0 || index >= static_cast<int>(out.size())) continue;
        out[index] += sample * envelope * v.Gain;
    }
}

std::vector<std::int16_t> ToPcm(const std::vector<double>& mix, double peak) {
    // The tiny floor stops a silent mix from dividing by zero; it stays all zeros.
    double highest = 1e-9;
    for (double s : mix) highest = std::max(highest, std::fabs(s));
    std::vector<std::int16_t> pcm(mix.size());
    // The loudest sample lands exactly on the peak: 0.7 gives 22937. A peak above 1 would overflow
    // 16 bits.
    for (std::size_t i = 0; i < mix.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(mix[i] / highest * peak * 32767));
    return pcm;
}

// Row order is the order of CueNames, so moving a row moves its cue to another slot. Close pairs
// of tones beat against each other: 400 and 404 Hz in CastResonance pulse four times a second.
const std::vector<CueRecipe>& CueRecipes() {
    using enum Wave;
    // Being local to the function, the table is built on first use, and so is ready when CueNames
    // is initialised from it at program start.
    static const std::vector<CueRecipe> recipes{
        {"StoneMoved", {{Triangle, 660, 520, 0, 0.07}}},
        {"MoveRefused", {{Square, 180, 140, 0, 0.18}, {Square, 191, 150, 0, 0.18, 0.7}}},
        {"PatternBound", {{Sine, 880, 880, 0, 0.15}, {Sine, 1320, 1320, 0.04, 0.15, 0.6}}},
        {"PatternResolved", {{Sine, 660, 990, 0, 0.25}}},
        {"SpecialForged", {{Triangle, 520, 1040, 0, 0.3}, {Sine, 1560, 1560, 0.08, 0.25, 0.5}}},
        {"ComboDetonate", {{Noise, 1800, 600, 0, 0.35}, {Sine, 110, 55, 0, 0.35}}},
        {"Cascade", {{Sine, 700, 700, 0, 0.1}, {Sine, 880, 880, 0.06, 0.1}, {Sine, 1050, 1050, 0.12, 0.12}}},
        {"Reshuffle", {{Noise, 3000, 900, 0, 0.3, 0.6}, {Triangle, 300, 600, 0, 0.3}}},
        {"UnlockTick", {{Sine, 1200, 1200, 0, 0.05}}},
        {"QuickTelegraph", {{Triangle, 440, 470, 0, 0.3}}},
        {"HeavyTelegraph", {{Square, 110, 100, 0, 0.6}, {Sine, 55, 55, 0, 0.6}}},
        {"PreImpactQuick", {{Sine, 1000, 1400, 0, 0.12}}},
        {"PreImpactHeavy", {{Sine, 300, 600, 0, 0.35}, {Noise, 600, 1200, 0, 0.35, 0.5}}},
        {"ThreatPlaced", {{Square, 240, 160, 0, 0.25}}},
        {"ThreatAnswered", {{Triangle, 600, 900, 0, 0.2}, {Sine, 1200, 1200, 0.05, 0.15, 0.6}}},
        {"CorruptedStone", {{Square, 90, 70, 0, 0.4}, {Noise, 400, 300, 0, 0.4, 0.7}}},
        {"BossSpawn",
         {{Sine, 55, 110, 0, 1.2}, {Triangle, 110, 220, 0, 1.2, 0.5}, {Noise, 300, 150, 0, 0.8, 0.6}}},
        {"BossDefeated",
         {{Triangle, 440, 110, 0, 1.4}, {Noise, 1200, 200, 0, 1.0, 0.7}, {Sine, 880, 220, 0, 1.2, 0.5}}},
        {"StageTransition", {{Sine, 220, 880, 0, 1.0}, {Sine, 330, 1320, 0, 1.0, 0.6}}},
        {"AttackFired", {{Noise, 2500, 800, 0, 0.25, 0.7}, {Triangle, 900, 300, 0, 0.25}}},
        {"AttackLanded", {{Noise, 900, 300, 0, 0.3}, {Sine, 90, 45, 0, 0.3}}},
        {"CastMomentum", {{Triangle, 330, 660, 0, 0.35}}},
        {"CastGuard", {{Sine, 260, 260, 0, 0.4}, {Sine, 390, 390, 0, 0.4, 0.7}}},
        {"CastEssence", {{Sine, 520, 780, 0, 0.4}, {Sine, 1040, 1040, 0.1, 0.3, 0.5}}},
        {"CastMana", {{Triangle, 700, 1400, 0, 0.4}, {Sine, 2100, 2100, 0, 0.3, 0.4}}},
        {"CastResonance",
         {{Sine, 400, 400, 0, 0.5}, {Sine, 404, 404, 0, 0.5}, {Sine, 800, 800, 0, 0.4, 0.5}}},
        {"PoolIgnite", {{Noise, 1500, 3000, 0, 0.4, 0.6}, {Triangle, 200, 800, 0, 0.4}}},
        {"PoolGather", {{Sine, 300, 600, 0, 0.5}}},
        {"StrikeSlash", {{Noise, 4000, 800, 0, 0.22}}},
        {"StrikeLightning", {{Noise, 6000, 2000, 0, 0.4}, {Square, 60, 40, 0, 0.4, 0.6}}},
        {"Heal", {{Sine, 660, 660, 0, 0.4}, {Sine, 880, 880, 0.08, 0.4}, {Sine, 1100, 1100, 0.16, 0.4}}},
        {"PlayerDeath", {{Triangle, 330, 82, 0, 1.5}, {Sine, 165, 41, 0, 1.5}}},
    };
    return recipes;
}

std::array<std::string_view, 32> NamesOfCues() {
    std::array<std::string_view, 32> names{};
    // Indexing is unchecked, so the table needs at least as many rows as this array; a row beyond
    // them would be missing from CueNames, though Cue would still find it.
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = CueRecipes()[i].Name;
    return names;
}

// Equal temperament: 12 semitones double the frequency, so 12 gives 880 Hz and -12 gives 220 Hz.
double NoteFrequency(int semitonesFromA4) {
    return 440 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A chord as semitones from A4.
using Chord = std::array<int, 3>;

// A pad note: a soft tone and its octave, swelling and fading, written around the loop.
void AddPad(std::vector<double>& out, Noise& noise, double at, double length, double frequency, double gain) {
    AddVoice(out, {Wave::Sine, frequency, frequency, 0, length, gain, true}, at, noise, true);
    AddVoice(out, {Wave::Triangle, frequency * 2, frequency * 2, 0, length, gain * 0.25, true}, at, noise,
             true);
}

std::vector<std::int16_t> TitleMusic() {
    // Four slow chords, three seconds each, and a bell line above them.
    constexpr double chordSeconds = 3;
    const std::array<Chord, 4> chords{{{-12, -9, -5}, {-16, -12, -9}, {-9, -5, -2}, {-14, -10, -7}}};
    std::vector<double> mix(static_cast<std::size_t>(chordSeconds * chords.size() * SampleRate));
    Noise noise(Seed("title"));
    // Each pad lasts 3.9 s, so it overlaps the next chord by 0.9 s. The last starts at 9 s and its
    // final 0.9 s wraps onto the start of the 12 s loop.
    for (std::size_t c = 0; c < chords.size(); ++c)
        for (int note : chords[c])
            AddPad(mix, noise, c * chordSeconds, chordSeconds * 1.3, NoteFrequency(note - 12), 0.3);
    // Eight bells 1.5 s apart fill the loop exactly, two to a chord.
    const std::array<int, 8> bells{3, 7, 5, 0, 3, 10, 8, 7};
    for (std::size_t i = 0; i < bells.size(); ++i) {
        const double f = NoteFrequency(bells[i]);
        AddVoice(mix, {Wave::Sine, f, f, 0, 1.4, 0.22}, i * 1.5, noise, true);
        // A faint third harmonic that dies away sooner than the bell's main tone.
        AddVoice(mix, {Wave::Sine, f * 3, f * 3, 0, 0.6, 0.05}, i * 1.5, noise, true);
    }
    return ToPcm(mix, 0.6);
}

std::vector<std::int16_t> BoardMusic() {
    // 120 beats a minute: an eighth-note arpeggio over four chords of four seconds, a bass note on every
    // beat and a soft thump every other beat.
    constexpr double beat = 0.5;
    const std::array<Chord, 4> chords{{{-7, -4, 0}, {-11, -7, -4}, {-4, 0, 3}, {-9, -5, -2}}};
    constexpr int beatsPerChord = 8;
    std::vector<double> mix(static_cast<std::size_t>(beat * beatsPerChord * chords.size() * SampleRate));
    Noise noise(Seed("board"));
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const double chordStart = c * beatsPerChord * beat;
        for (int step = 0; step < beatsPerChord * 2; ++step) {
            const int pattern[] = {0, 1, 2, 1};
            // Walks low, middle, high, middle, with every second group of four an octave up: the
            // first chord plays -7, -4, 0, -4, then 5, 8, 12, 8.
            const double f = NoteFrequency(chords[c][pattern[step % 4]] + (step / 4 % 2 == 1 ? 12 : 0));
            AddVoice(mix, {Wave::Triangle, f, f, 0, 0.3, 0.16}, chordStart + step * beat / 2, noise, true);
        }
        for (int b = 0; b < beatsPerChord; ++b) {
            const double bass = NoteFrequency(chords[c][0] - 24);
            AddVoice(mix, {Wave::Sine, bass, bass, 0, beat * 0.9, 0.35}, chordStart + b * beat, noise, true);
            if (b % 2 == 0)
                AddVoice(mix, {Wave::Sine, 70, 40, 0, 0.18, 0.4}, chordStart + b * beat, noise, true);
        }
    }
    return ToPcm(mix, 0.6);
}

std::vector<std::int16_t> AmbientBed() {
    // A low drone with a slow swell and a breath of wind. Every frequency is a whole number of cycles per
    // loop, so the end meets the start without a seam.
    constexpr double seconds = 12;
    std::vector<double> mix(static_cast<std::size_t>(seconds * SampleRate));
    Noise noise(Seed("ambient"));
    // Rounds to the nearest whole cycle count per loop: 82.4 Hz would make 988.8 cycles in 12 s,
    // so it becomes 989 / 12, about 82.417 Hz.
    auto cycles = [&](double frequency) { return std::round(frequency * seconds) / seconds; };
    const std::array<double, 3> drone{cycles(55), cycles(82.4), cycles(110.3)};
    double wind = 0;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double t = double(i) / SampleRate;
        // One full sine per loop, between 0.5 and 1, so the loudness also meets itself at the
        // seam.
        const double swell = 0.75 + 0.25 * std::sin(TauDouble * t / seconds);
        double s = 0;
        for (std::size_t k = 0; k < drone.size(); ++k) s += std::sin(TauDouble * drone[k] * t) / (k + 1);
        wind += (noise.Next() - wind) * 0.01;
        // The wind fades to nothing at the seam, where its filtered noise could not join up.
        const double gust = std::sin(std::numbers::pi * t / seconds);
        mix[i] = s * swell * 0.5 + wind * 3 * gust;
    }
    return ToPcm(mix, 0.5);
}

// Appends the lowest `size` bytes, least significant first, whatever the machine's own byte order:
// 48000 in 4 bytes is 80 BB 00 00 in hex. Size must not exceed 4.
void PutLe(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

// Filled during start-up, so another file's static initialisers must not rely on it.
const std::array<std::string_view, 32> CueNames = NamesOfCues();
const std::array<std::string_view, 3> MusicNames{"title", "board", "ambient"};

std::vector<std::int16_t> Cue(std::string_view name) {
    for (const CueRecipe& recipe : CueRecipes()) {
        if (recipe.Name != name) continue;
        double length = 0;
        // The cue lasts until its latest voice ends, not for the sum of their lengths: voices
        // ending at 0.15 s and 0.19 s make a 0.19 s cue.
        for (const Voice& v : recipe.Voices) length = std::max(length, v.Start + v.Length);
        std::vector<double> mix(static_cast<std::size_t>(std::ceil(length * SampleRate)));
        Noise noise(Seed(name));
        for (const Voice& v : recipe.Voices) AddVoice(mix, v, 0, noise, false);
        return ToPcm(mix, 0.7);
    }
    throw std::invalid_argument("no such cue: " + std::string(name));
}

// These names must match MusicNames, as an unknown one throws.
std::vector<std::int16_t> Music(std::string_view name) {
    if (name == "title") return TitleMusic();
    if (name == "board") return BoardMusic();
    if (name == "ambient") return AmbientBed();
    throw std::invalid_argument("no such music: " + std::string(name));
}

std::vector<std::uint8_t> WavBytes(std::span<const std::int16_t> samples, int rate) {
    const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + dataSize);
    auto tag = [&](std::string_view t) {
        for (char c : t) bytes.push_back(static_cast<std::uint8_t>(c));
    };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte tag and size, hence 36 and not the header's full 44.
    // One second at 48 kHz has 96000 data bytes, so 96036 goes here.
    PutLe(bytes, 36 + dataSize, 4);
    tag("WAVE");
    tag("fmt ");
    PutLe(bytes, 16, 4);
    PutLe(bytes, 1, 2);  // PCM
    PutLe(bytes, 1, 2);  // mono
    PutLe(bytes, rate, 4);
    // Bytes per second, then bytes per sample frame, then bits per sample; all three follow from
    // 16-bit mono and must change together.
    PutLe(bytes, rate * 2, 4);
    PutLe(bytes, 2, 2);
    PutLe(bytes, 16, 2);
    tag("data");
    PutLe(bytes, dataSize, 4);
    for (std::int16_t s : samples) PutLe(bytes, static_cast<std::uint16_t>(s), 2);
    return bytes;
}

void WriteWav(const std::filesystem::path& path, std::span<const std::int16_t> samples, int rate) {
    WriteSoundFile(path, WavBytes(samples, rate));
}

void WriteSoundFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open ignores the write and stays failed, so this one check covers
    // that case too.
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace Ombrel::Bake
