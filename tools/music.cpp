/*
 * Turns a text score into a looping stereo track and writes it as Ogg Vorbis. ScoreReader reads
 * the file once: it collects named patterns of note tokens, then expands each track line into
 * NoteEvents at absolute sixteenth steps, and at the end it requires a tempo and that every track
 * lasts the same number of steps. renderScore turns steps into sample positions and hands each
 * note to one synthesiser per instrument. Each synthesiser adds into a LoopBuffer whose indices
 * wrap once past the end, and the lead and arp also feed an EchoSend that addEcho mixes back in
 * last. generateMusic chains reading, rendering and encoding.
 */
#include "music.h"

#include <algorithm>
#include <stdexcept>

#include "gen_common.h"
#include "oggEncoder.h"
#include "synth.h"

namespace gen {

// ---------------------------------------------------------------- the score

namespace {

// The only names a track may use; renderScore picks a synthesiser by the first four and plays
// anything else as drums, which leaves only "drums".
const char* const kInstruments[] = {"lead", "bass", "pad", "arp", "drums"};

// One word of a pattern: its length in sixteenths and the chord it sounds, as numbers from
// parseNote.
struct Token {
    int length = 0;
    std::vector<int> notes;  // empty for a rest
};

struct Pattern {
    std::vector<Token> tokens;
    // Line of the 'pattern' keyword, so an unclosed pattern can be reported where it opened.
    int line = 0;
};

bool isDrum(int note)
{
    // parseNote's lowest pitch, 'cb0', is 11, so a negative number can only be a drum code.
    return note < 0;
}

// "a4", "c#5", "bb3"; drums "k", "s", "h", "o". Faults throw invalid_argument.
int parseNote(const std::string& word)
{
    if (word == "k") return Kick;
    if (word == "s") return Snare;
    if (word == "h") return HiHat;
    if (word == "o") return OpenHat;
    // Semitones above C of the letters a to g, indexed by letter minus 'a'.
    static const int kPitchClass[] = {9, 11, 0, 2, 4, 5, 7};  // a to g
    if (word.size() < 2 || word[0] < 'a' || word[0] > 'g') throw std::invalid_argument("'" + word + "' is not a note");
    int pitch = kPitchClass[word[0] - 'a'];
    size_t at = 1;
    if (word[at] == '#' || (word[at] == 'b' && at + 1 < word.size())) {
        // '#' raises the pitch by one semitone and 'b' lowers it by one.
        pitch += word[at] == '#' ? 1 : -1;
        ++at;
    }
    if (at + 1 != word.size() || word[at] < '0' || word[at] > '8')
        throw std::invalid_argument("'" + word + "' needs one octave digit 0 to 8");
    // Octave digit d gives 12*(d+1)+pitch: 'a4' is 12*5+9 = 69 and 'c#5' is 12*6+1 = 73.
    return 12 * (word[at] - '0' + 1) + pitch;
}

// "<note>[+<note>...]/<sixteenths>", or "-/<sixteenths>" for a rest.
Token parseToken(const std::string& word)
{
    const auto slash = word.find('/');
    // The slash needs text on both sides, so 'c4/' and '/4' both fail here.
    if (slash == std::string::npos || slash == 0 || slash + 1 == word.size())
        throw std::invalid_argument("'" + word + "' is not <note>/<sixteenths>");
    Token token;
    const std::string length = word.substr(slash + 1);
    // At most three digits, so stoi cannot overflow; a zero length is caught just after.
    if (length.find_first_not_of("0123456789") != std::string::npos || length.size() > 3)
        throw std::invalid_argument("'" + word + "': the length must be a whole number of sixteenths");
    token.length = std::stoi(length);
    if (token.length <= 0) throw std::invalid_argument("'" + word + "': the length must be at least one sixteenth");
    const std::string notes = word.substr(0, slash);
    // A rest keeps its length but no notes, so it moves time on without sounding.
    if (notes == "-") return token;
    size_t from = 0;
    while (true) {
        // Chord members are split on '+': 'c4+e4+g4/8' gives three notes. Once no '+' is left,
        // npos - from makes substr take the rest, and an empty member, as in 'c4++e4', fails in
        // parseNote.
        const auto plus = notes.find('+', from);
        token.notes.push_back(parseNote(notes.substr(from, plus - from)));
        if (plus == std::string::npos) break;
        from = plus + 1;
    }
    return token;
}

bool isInstrument(const std::string& name)
{
    return std::find(std::begin(kInstruments), std::end(kInstruments), name) != std::end(kInstruments);
}

}  // namespace

namespace {

// Reads a score line by line; every fault names its line.
class ScoreReader {
public:
    explicit ScoreReader(const std::filesystem::path& file) : file_(file) {}

    // Sends each non-blank line by its first word, or to patternLine while a pattern is open, then
    // checks the whole score. Patterns must come before the tracks that use them, because
    // trackLine expands them at once.
    Score read()
    {
        const auto lines = readSourceLines(file_);
        for (const auto& line : lines) {
            line_ = line.number;
            const auto words = splitWords(stripComment(line.text));
            if (words.empty()) continue;
            if (open_)
                patternLine(words);
            else if (words[0] == "tempo")
                tempoLine(words);
            else if (words[0] == "pattern")
                openPattern(words);
            else if (words[0] == "track")
                trackLine(words);
            else
                fail("expected 'tempo', 'pattern' or 'track', not '" + words[0] + "'");
        }

        // Faults found after the last line are reported at the last line number.
        line_ = static_cast<int>(lines.size());
        if (open_) throw SourceError(file_, open_->line, "pattern '" + openName_ + "' has no 'end'");
        if (!sawTempo_) fail("no 'tempo' line");
        if (trackSteps_.empty()) fail("no tracks");
        // trackSteps_ is sorted by name, so each length is compared with that of the
        // alphabetically first track; they must all match to give a single loop length.
        const auto& [firstTrack, firstSteps] = *trackSteps_.begin();
        for (const auto& [instrument, steps] : trackSteps_)
            if (steps != firstSteps)
                fail("track '" + instrument + "' lasts " + std::to_string(steps) + " sixteenths, track '" + firstTrack +
                     "' " + std::to_string(firstSteps));
        score_.steps = firstSteps;
        return score_;
    }

private:
    // Every fault goes through here, tagged with the current line_.
    [[noreturn]] void fail(const std::string& why) const { throw SourceError(file_, line_, why); }

    void tempoLine(const std::vector<std::string>& words)
    {
        if (words.size() != 2) fail("expected 'tempo <quarter notes a minute>'");
        size_t used = 0;
        try {
            // stod's count of characters used rejects trailing text: '120x' uses 3 of 4. Its own
            // exceptions for non-numbers or overflow become the same fault by zeroing used.
            score_.tempo = std::stod(words[1], &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != words[1].size()) fail("'" + words[1] + "' is not a tempo");
        if (score_.tempo < 30 || score_.tempo > 300) fail("tempo must be from 30 to 300");
        // A later tempo line is accepted and replaces the earlier one.
        sawTempo_ = true;
    }

    void openPattern(const std::vector<std::string>& words)
    {
        if (words.size() != 2) fail("expected 'pattern <name>'");
        // count is checked before operator[], which would otherwise create the entry.
        if (patterns_.count(words[1])) fail("pattern '" + words[1] + "' is defined twice");
        openName_ = words[1];
        // std::map keeps element addresses stable across insertions, so open_ can point into it.
        open_ = &patterns_[openName_];
        open_->line = line_;
        // Bar checks count from the start of each pattern.
        position_ = 0;
    }

    void patternLine(const std::vector<std::string>& words)
    {
        // Another keyword means the 'end' is missing, so the fault names the line where the
        // pattern opened, not this one.
        if (words[0] == "pattern" || words[0] == "track" || words[0] == "tempo")
            throw SourceError(file_, open_->line, "pattern '" + openName_ + "' has no 'end'");
        // An 'end' with more words on its line is not taken as a close and goes on to fail as a
        // token.
        if (words[0] == "end" && words.size() == 1) {
            if (open_->tokens.empty()) fail("pattern '" + openName_ + "' is empty");
            // A pattern must fill whole 16-sixteenth bars, so any pattern can follow any other in
            // a track.
            if (position_ % 16 != 0) fail("pattern '" + openName_ + "' does not end on a bar line");
            open_ = nullptr;
            return;
        }
        for (const auto& word : words) {
            if (word == "|") {
                // position_ is a running total, so each '|' checks that every bar so far is
                // complete: tokens of 8 and 8 give 16 and pass, while 8 and 4 give 12 and fail.
                if (position_ % 16 != 0) fail("the bar before this '|' is not 16 sixteenths long");
                continue;
            }
            try {
                open_->tokens.push_back(parseToken(word));
            } catch (const std::invalid_argument& e) {
                // parseToken's message gains this line's number.
                fail(e.what());
            }
            position_ += open_->tokens.back().length;
        }
    }

    // track <instrument>: <pattern>[*<times>] ...
    void trackLine(const std::vector<std::string>& words)
    {
        // The colon must touch the instrument name: 'track lead: verse' passes, 'track lead :
        // verse' does not.
        if (words.size() < 3 || words[1].back() != ':') fail("expected 'track <instrument>: <pattern> ...'");
        const std::string instrument = words[1].substr(0, words[1].size() - 1);
        if (!isInstrument(instrument)) fail("no instrument '" + instrument + "'");
        const bool drums = instrument == "drums";
        // operator[] creates the event list and step counter on an instrument's first track line,
        // so a second line for the same instrument carries on where the first stopped.
        auto& events = score_.tracks[instrument];
        int& step = trackSteps_[instrument];
        for (size_t i = 2; i < words.size(); ++i) {
            std::string name = words[i];
            int times = 1;
            const auto star = name.find('*');
            if (star != std::string::npos) {
                const std::string count = name.substr(star + 1);
                // At most two digits, so times runs from 1 to 99 and stoi cannot overflow.
                if (count.empty() || count.size() > 2 || count.find_first_not_of("0123456789") != std::string::npos ||
                    std::stoi(count) < 1)
                    fail("'" + name + "': repeat a pattern with *<times>");
                times = std::stoi(count);
                name = name.substr(0, star);
            }
            const auto found = patterns_.find(name);
            if (found == patterns_.end())
                fail("no pattern '" + name + "' (define patterns before the tracks that use them)");
            // Pitched instruments take only pitches and the drums only drum codes, checked before
            // any event is added.
            for (const Token& token : found->second.tokens)
                for (int note : token.notes)
                    if (isDrum(note) != drums)
                        fail("pattern '" + name + "' has " + (drums ? "pitched notes" : "drums") + ", which the " +
                             instrument + " cannot play");
            for (int t = 0; t < times; ++t)
                for (const Token& token : found->second.tokens) {
                    // Rests only move step forward, and each event keeps its whole chord. Example:
                    // a pattern 'c4/8 -/8' used as '*2' gives events at steps 0 and 16 and leaves
                    // step at 32.
                    if (!token.notes.empty()) events.push_back({step, token.length, token.notes});
                    step += token.length;
                }
        }
    }

    std::filesystem::path file_;
    // Number of the line being read, for fail().
    int line_ = 0;
    Score score_;
    bool sawTempo_ = false;
    // Patterns by name: openPattern and patternLine fill it, and trackLine reads it.
    std::map<std::string, Pattern> patterns_;
    // Next free step of each track, which read() compares at the end.
    std::map<std::string, int> trackSteps_;
    // The pattern being defined, or null outside 'pattern' ... 'end'; read() routes lines by it.
    Pattern* open_ = nullptr;
    std::string openName_;
    int position_ = 0;  // sixteenths into the open pattern
};

}  // namespace

Score readScore(const std::filesystem::path& file)
{
    // A fresh reader for each file, since its state belongs to one read.
    return ScoreReader(file).read();
}

// ---------------------------------------------------------------- the instruments

namespace {

double noteHz(int note)
{
    // Equal temperament with note 69 at 440 Hz: 81 gives 880 and 57 gives 220.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Where a voice sits between the speakers, as the gains of its two sides.
struct Pan {
    // The gains are the cosine and sine of one angle, so left squared plus right squared is always
    // 1; a position of 0.5 gives about 0.707 on each side.
    explicit Pan(double position)  // 0 left, 1 right
        : left(std::cos(position * kTwoPi / 4)), right(std::sin(position * kTwoPi / 4))
    {
    }
    double left, right;
};

// Notes start inside the loop and ring out within one more pass of it, so a
// sample past the end wraps once to the start: the tails of the last notes
// sound under the first ones.
size_t wrapped(size_t at, size_t length)
{
    // Subtracts the length once: in a loop of 1000 samples, 1003 lands on 3.
    return at < length ? at : at - length;
}

// The stereo mix of one pass of the loop.
class LoopBuffer {
public:
    // Both channels start silent and are one pass of the loop long.
    explicit LoopBuffer(size_t length) : left_(length), right_(length) {}
    size_t size() const { return left_.size(); }
    // Adds rather than overwrites, so overlapping voices sum.
    void add(size_t at, double value, const Pan& pan)
    {
        const size_t i = wrapped(at, left_.size());
        left_[i] += value * pan.left;
        right_[i] += value * pan.right;
    }
    std::vector<double>& left() { return left_; }
    std::vector<double>& right() { return right_; }

private:
    std::vector<double> left_;
    std::vector<double> right_;
};

// What the voices send to the echo, one channel.
class EchoSend {
public:
    explicit EchoSend(size_t length) : samples_(length) {}
    // Mono and unpanned; addEcho later spreads it over both sides.
    void add(size_t at, double value) { samples_[wrapped(at, samples_.size())] += value; }
    const std::vector<double>& samples() const { return samples_; }

private:
    std::vector<double> samples_;
};

// One note as renderScore hands it to a player, already in samples and hertz.
struct Voice {
    size_t start;  // sample
    size_t held;   // samples the note is held
    double hz;
};

// Two cascaded first-order low-passes.
class LowPass2 {
public:
    void setCutoff(double hz)
    {
        a_.setCutoff(hz);
        b_.setCutoff(hz);
    }
    // Two stages in series cut above the cutoff more steeply than one.
    double process(double x) { return b_.process(a_.process(x)); }

private:
    // Both start at 1000 Hz until setCutoff, and each keeps its own state, so every voice needs
    // its own.
    LowPass a_{1000};
    LowPass b_{1000};
};

// Rises to full, falls toward a sustain level while the note is held, and
// dies away exponentially once it is let go. One call a sample.
class Envelope {
public:
    // Times come in seconds: attack becomes a sample count, and decay and release become
    // per-sample factors that reach 1/e after that many seconds.
    Envelope(size_t held, double attack, double decay, double sustain, double release)
        : held_(held),
          attack_(attack * kSampleRate),
          sustain_(sustain),
          decayStep_(std::exp(-1.0 / (decay * kSampleRate))),
          releaseStep_(std::exp(-1.0 / (release * kSampleRate)))
    {
    }
    double next()
    {
        double level;
        // The attack ramps linearly from 0, and the decay factor does not start until the attack
        // ends.
        if (n_ < attack_) {
            level = n_ / attack_;
        } else {
            // After the attack the level falls from 1 toward sustain: with sustain 0.75 and fall_
            // at 1/e, it is 0.75 + 0.25*0.368, about 0.84.
            level = sustain_ + (1.0 - sustain_) * fall_;
            fall_ *= decayStep_;
        }
        // The release multiplies whatever phase is running, from sample held_ on; with held 0 it
        // starts at once, which the drums use.
        if (n_ >= held_) {
            level *= release_;
            release_ *= releaseStep_;
        }
        ++n_;
        return level;
    }

private:
    size_t held_;
    double attack_;
    double sustain_;
    double decayStep_;
    double releaseStep_;
    double fall_ = 1;
    double release_ = 1;
    size_t n_ = 0;
};

// Samples enough for an exponential fall to die away: cut sooner, it would click.
size_t ringOut(double fallSeconds)
{
    // Seven time constants leave e^-7, under a thousandth of the start: a 0.12 s release rings for
    // 0.84 s.
    return static_cast<size_t>(7 * fallSeconds * kSampleRate);
}

// Filter sweeps move this often, in samples; finer steps are not heard.
constexpr size_t kSweepEvery = 32;

void advance(double& phase, double step)
{
    phase += step;
    // Keeps the phase in [0, 1) while a step is under one cycle.
    if (phase >= 1.0) phase -= 1.0;
}

void playLead(LoopBuffer& out, EchoSend& echo, const Voice& v)
{
    // Each voice runs past its held time by its release's ring-out, so the note fades out.
    const size_t count = v.held + ringOut(0.12);
    const Pan pan(0.42);
    Envelope envelope(v.held, 0.012, 0.25, 0.75, 0.12);
    // Two saws start at different phases and are detuned 0.35% either way, so they beat against
    // each other.
    double phaseA = 0, phaseB = 0.37;
    LowPass2 filter;
    for (size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kSampleRate;
        // The vibrato creeps in once the note has sounded a moment.
        const double vibrato = 1.0 + 0.005 * std::clamp((t - 0.15) / 0.25, 0.0, 1.0) * std::sin(kTwoPi * 5.5 * t);
        const double stepA = v.hz * 1.0035 * vibrato / kSampleRate;
        const double stepB = v.hz * 0.9965 * vibrato / kSampleRate;
        double s = waveAt(Wave::Saw, phaseA, stepA) + waveAt(Wave::Saw, phaseB, stepB);
        advance(phaseA, stepA);
        advance(phaseB, stepB);
        // The cutoff starts at 3700 Hz and sinks toward 900 Hz with a 0.3 s time constant, updated
        // every kSweepEvery samples.
        if (n % kSweepEvery == 0) filter.setCutoff(900 + 2800 * std::exp(-t / 0.3));
        s = filter.process(s) * envelope.next() * 0.19;
        out.add(v.start + n, s, pan);
        // The lead reaches the echo send at its dry level.
        echo.add(v.start + n, s);
    }
}

void playBass(LoopBuffer& out, const Voice& v)
{
    const size_t count = v.held + ringOut(0.04);
    const Pan centre(0.5);
    Envelope envelope(v.held, 0.004, 0.15, 0.6, 0.04);
    const double step = v.hz / kSampleRate;
    double phase = 0;
    LowPass2 filter;
    for (size_t n = 0; n < count; ++n) {
        // A sine under the saw keeps the low notes round once the filter closes.
        double s = waveAt(Wave::Saw, phase, step) * 0.7 + std::sin(kTwoPi * phase) * 0.6;
        advance(phase, step);
        // The cutoff falls from 1620 Hz toward 220 Hz with a 0.07 s time constant, giving each
        // note a short bright start.
        if (n % kSweepEvery == 0) filter.setCutoff(220 + 1400 * std::exp(-static_cast<double>(n) / kSampleRate / 0.07));
        s = filter.process(s) * envelope.next() * 0.32;
        out.add(v.start + n, s, centre);
    }
}

void playPad(LoopBuffer& out, const Voice& v)
{
    const size_t count = v.held + ringOut(0.35);
    Envelope envelope(v.held, 0.35, 1.0, 0.85, 0.35);
    // Three saws, about half a percent flat, in tune and sharp, are spread left, centre and right.
    const Pan pans[3] = {Pan(0.15), Pan(0.5), Pan(0.85)};
    const double detune[3] = {0.9954, 1.0, 1.0046};
    double phase[3] = {0.0, 0.31, 0.68};
    // Each saw needs its own filter, since the filters keep state between samples.
    LowPass2 filter[3];
    for (auto& f : filter) f.setCutoff(1100);
    for (size_t n = 0; n < count; ++n) {
        // One envelope shapes all three saws, so they fade together.
        const double level = envelope.next() * 0.05;
        for (int k = 0; k < 3; ++k) {
            const double step = v.hz * detune[k] / kSampleRate;
            const double s = filter[k].process(waveAt(Wave::Saw, phase[k], step));
            advance(phase[k], step);
            out.add(v.start + n, s * level, pans[k]);
        }
    }
}

void playArp(LoopBuffer& out, EchoSend& echo, const Voice& v)
{
    const size_t count = v.held + ringOut(0.05);
    const Pan pan(0.7);
    // With sustain 0 the note dies away even while held, so the arp sounds plucked whatever its
    // length.
    Envelope envelope(v.held, 0.002, 0.09, 0.0, 0.05);
    const double step = v.hz / kSampleRate;
    double phase = 0;
    LowPass2 filter;
    filter.setCutoff(2400);
    for (size_t n = 0; n < count; ++n) {
        double s = waveAt(Wave::Square, phase, step, 0.25);
        advance(phase, step);
        s = filter.process(s) * envelope.next() * 0.11;
        out.add(v.start + n, s, pan);
        // The arp feeds the echo at 60% of its dry level.
        echo.add(v.start + n, s * 0.6);
    }
}

// Drum envelopes are built with held 0, so release starts on the first sample and each hit lasts
// ringOut of its release.
void playDrum(LoopBuffer& out, size_t start, int drum, Noise& noise)
{
    switch (drum) {
    case Kick: {
        // A sine that drops from a punch to a low boom.
        const Pan centre(0.5);
        // With sustain 0 the level is the slow 1 s decay times the 0.22 s release, so the release
        // sets how fast the kick dies.
        Envelope envelope(0, 0.001, 1.0, 0.0, 0.22);
        double phase = 0;
        for (size_t n = 0; n < ringOut(0.22); ++n) {
            const double t = static_cast<double>(n) / kSampleRate;
            // Pitch starts at 144 Hz and falls toward 44 Hz with a 30 ms time constant; summing
            // steps into phase keeps the sweep continuous.
            advance(phase, (44 + 100 * std::exp(-t / 0.03)) / kSampleRate);
            out.add(start + n, std::sin(kTwoPi * phase) * envelope.next() * 0.62, centre);
        }
        break;
    }
    case Snare: {
        // Band-limited noise over a short tone.
        const Pan pan(0.48);
        Envelope rattle(0, 0.001, 1.0, 0.0, 0.09);
        Envelope body(0, 0.001, 1.0, 0.0, 0.045);
        // Noise is kept between 900 and 7000 Hz, and the 185 Hz tone dies twice as fast as the
        // rattle.
        HighPass high(900);
        LowPass low(7000);
        for (size_t n = 0; n < ringOut(0.09); ++n) {
            const double t = static_cast<double>(n) / kSampleRate;
            const double s = low.process(high.process(noise.next())) * rattle.next() * 0.33 +
                             std::sin(kTwoPi * 185 * t) * body.next() * 0.28;
            out.add(start + n, s, pan);
        }
        break;
    }
    case HiHat:
    case OpenHat: {
        const Pan pan(0.62);
        // Closed and open hats differ only in their fall, 22 ms against 150 ms.
        const double fall = drum == HiHat ? 0.022 : 0.15;
        Envelope envelope(0, 0.0005, 1.0, 0.0, fall);
        HighPass high(7000);
        for (size_t n = 0; n < ringOut(fall); ++n)
            out.add(start + n, high.process(noise.next()) * envelope.next() * 0.16, pan);
        break;
    }
    // Other codes make no sound.
    default: break;
    }
}

// A ping-pong echo: each repeat comes from the other side, darker than the
// last. It runs twice round the loop, so the echoes of the last notes ring on
// into the first bars.
void addEcho(LoopBuffer& out, const EchoSend& send, size_t delay, double feedback, double wet)
{
    const std::vector<double>& dry = send.samples();
    const size_t length = dry.size();
    std::vector<double> left(length), right(length);
    LowPass darkenLeft(3200), darkenRight(3200);
    // The first lap fills the feedback buffers, which are still zero wherever from lies ahead of
    // n. The second lap reads them, so echoes from the end of the loop reach its start. Only the
    // second lap's values are kept.
    for (int lap = 0; lap < 2; ++lap)
        for (size_t n = 0; n < length; ++n) {
            // from is n - delay wrapped into the loop; taking delay modulo length first allows a
            // delay longer than the loop.
            const size_t from = (n + length - delay % length) % length;
            // Left takes the send plus right's feedback, and right only left's feedback, so
            // repeats alternate: the first at one delay on the left, the next at two delays on the
            // right, each darkened by a 3200 Hz low-pass.
            left[n] = darkenLeft.process(dry[from] + feedback * right[from]);
            right[n] = darkenRight.process(feedback * left[from]);
        }
    for (size_t n = 0; n < length; ++n) {
        // wet scales the whole echo before it joins the mix.
        out.left()[n] += wet * left[n];
        out.right()[n] += wet * right[n];
    }
}

}  // namespace

std::vector<float> renderScore(const Score& score)
{
    // A sixteenth is a quarter of a beat: at tempo 120 it lasts 60/120/4 = 0.125 s.
    const double samplesPerStep = kSampleRate * 60.0 / score.tempo / 4.0;
    // Each step boundary is rounded on its own.
    const auto at = [&](int step) { return static_cast<size_t>(std::lround(step * samplesPerStep)); };
    LoopBuffer mix(at(score.steps));
    EchoSend echo(mix.size());
    Noise noise(0xa11c3u);

    // Each note of a chord becomes its own voice.
    for (const auto& [instrument, events] : score.tracks)
        for (const NoteEvent& event : events)
            for (int note : event.notes) {
                // The held length is the difference of two rounded boundaries, so neighbouring
                // notes meet exactly and rounding never drifts: if samplesPerStep were 2.5, steps
                // 0, 1 and 2 would map to 0, 3 and 5, holding 3 and then 2 samples.
                const Voice voice{at(event.step), at(event.step + event.length) - at(event.step), noteHz(note)};
                if (instrument == "lead")
                    playLead(mix, echo, voice);
                else if (instrument == "bass")
                    playBass(mix, voice);
                else if (instrument == "pad")
                    playPad(mix, voice);
                else if (instrument == "arp")
                    playArp(mix, echo, voice);
                else
                    playDrum(mix, voice.start, note, noise);
            }
    // Added after every voice, so it echoes the complete send.
    addEcho(mix, echo, at(3), 0.4, 0.5);  // a dotted eighth

    // Interleaves left then right in each frame, the layout the encoder's callback reads.
    std::vector<float> stereo(mix.size() * 2);
    for (size_t n = 0; n < mix.size(); ++n) {
        stereo[2 * n] = static_cast<float>(mix.left()[n]);
        stereo[2 * n + 1] = static_cast<float>(mix.right()[n]);
    }
    normalisePeak(stereo, 0.85f);
    return stereo;
}

void generateMusic(const std::filesystem::path& scoreFile, const std::filesystem::path& outFile)
{
    const std::vector<float> stereo = renderScore(readScore(scoreFile));
    // Frame f, channel c sits at 2f + c in the interleaved buffer.
    const auto sample = [&](int frame, int channel) { return stereo[2 * static_cast<size_t>(frame) + channel]; };
    writeFile(outFile,
              encodeOggVorbis(kSampleRate, 2, static_cast<int>(stereo.size() / 2), sample, 0x5a52, "Angustia"));
}

}  // namespace gen
