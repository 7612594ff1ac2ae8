// The unlinker: the anchors of the link writer's form found, their tags taken out, and the page
// without them converted again to see which of them the conversion itself writes; those whose
// place, text or address it does not write keep their tags, and the rest is looked at once more
// without them, until every anchor taken out is one the conversion writes.
#include "citation/core/unlink.hpp"

#include <vector>

#include "citation/core/anchor_form.hpp"
#include "citation/core/link_writer.hpp"

namespace citation {

namespace {

// An anchor in the link writer's form, and where its text stands in the page without the tags of
// the anchors taken out.
struct Candidate {
    std::size_t opening;  // where '<A HREF="' begins in the page
    std::size_t text;  // where the visible text begins in the page
    std::size_t length;
    std::string_view address;
    std::size_t offset = 0;
};

// The anchors of the link writer's form whose address may be one it writes: the table's form, or
// the template's (the conversion tells the rest apart). Its visible text holds no
// markup (markup ends a citation), so an anchor's text ends at the first '<', which begins its
// closing tag.
std::vector<Candidate> Candidates(std::string_view page, const AddressTemplate* address)
{
    std::vector<Candidate> found;
    std::size_t at = page.find(kAnchorOpening);
    while (at != std::string_view::npos) {
        const AnchorOpeningTag tag = AnchorOpeningAt(page.substr(at));
        if (tag.length == 0) {
            at = page.find(kAnchorOpening, at + 1);
            continue;
        }
        const std::size_t text = at + tag.length;
        const std::size_t end = page.find('<', text);
        if (end == std::string_view::npos) break;
        if (end > text && page.substr(end).starts_with(kAnchorClosing) && IsWrittenAddress(tag.address, address))
            found.push_back({at, text, end - text, tag.address});
        at = page.find(kAnchorOpening, end);
    }
    return found;
}

// The page with the tags of the chosen candidates taken out; their offsets set.
std::string Stripped(std::string_view page, std::vector<Candidate>& candidates, const std::vector<bool>& chosen)
{
    std::string out;
    out.reserve(page.size());
    std::size_t copied = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (!chosen[i]) continue;
        Candidate& c = candidates[i];
        out.append(page, copied, c.opening - copied);
        c.offset = out.size();
        out.append(page, c.text, c.length);
        copied = c.text + c.length + kAnchorClosing.size();
    }
    out.append(page, copied);
    return out;
}

// Hears the anchors a conversion of the stripped page writes, in the page's order, and confirms
// each chosen candidate that has one: the same place and length, and its address in a form given.
class Confirmation : public AnchorListener {
public:
    Confirmation(const std::vector<Candidate>& candidates, const std::vector<bool>& chosen, std::vector<bool>& confirmed)
        : candidates_(candidates), chosen_(chosen), confirmed_(confirmed)
    {
    }
    // The addresses as written (base empty), or also with base before them.
    void Start(std::string_view base)
    {
        base_ = base;
        next_ = 0;
    }
    void Anchor(const AnchorRecord& a) override
    {
        while (next_ < candidates_.size() && (!chosen_[next_] || candidates_[next_].offset < a.offset)) ++next_;
        if (next_ == candidates_.size() || candidates_[next_].offset != a.offset) return;
        const Candidate& c = candidates_[next_];
        if (c.length != a.length) return;
        const std::string_view address = c.address;
        if (address == a.href ||
            (!base_.empty() && address.size() == base_.size() + a.href.size() && address.starts_with(base_) &&
             address.ends_with(a.href)))
            confirmed_[next_] = true;
    }

private:
    const std::vector<Candidate>& candidates_;
    const std::vector<bool>& chosen_;
    std::vector<bool>& confirmed_;
    std::string_view base_;
    std::size_t next_ = 0;
};

// Passes the watch's answers on and remembers a stop.
class StopNoted : public ProgressWatch {
public:
    explicit StopNoted(ProgressWatch* watch) : watch_(watch) {}
    bool Continue(std::size_t done, std::size_t total) override
    {
        if (watch_ && !watch_->Continue(done, total)) stopped = true;
        return !stopped;
    }
    bool stopped = false;

private:
    ProgressWatch* watch_;
};

std::span<const std::uint8_t> Bytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::size_t Unlink(std::span<const std::uint8_t> bytes, Sink& sink, const UnlinkOptions& options)
{
    const std::string_view page(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<Candidate> candidates = Candidates(page, options.templated ? options.templated->address : nullptr);
    std::vector<bool> chosen(candidates.size(), true);
    const std::string base = BaseAddress(options.table.host);
    StopNoted watch(options.table.watch);
    for (;;) {
        std::size_t count = 0;
        for (bool c : chosen) count += c;
        if (count == 0) {
            sink.Write(bytes.data(), bytes.size());
            return 0;
        }
        const std::string stripped = Stripped(page, candidates, chosen);
        std::vector<bool> confirmed(candidates.size(), false);
        Confirmation confirmation(candidates, chosen, confirmed);
        DiscardSink discard;
        ConversionOptions table = options.table;
        table.cesta = false;
        table.address = nullptr;
        table.listener = &confirmation;
        table.watch = &watch;
        confirmation.Start(base);
        Convert(Bytes(stripped), discard, table);
        if (options.templated) {
            ConversionOptions templated = *options.templated;
            templated.listener = &confirmation;
            templated.watch = &watch;
            confirmation.Start({});
            Convert(Bytes(stripped), discard, templated);
        }
        if (watch.stopped) return 0;
        if (confirmed == chosen) {
            sink.Write(reinterpret_cast<const std::uint8_t*>(stripped.data()), stripped.size());
            return count;
        }
        chosen = std::move(confirmed);
    }
}

std::string UnlinkToString(std::string_view page, const UnlinkOptions& options)
{
    MemorySink sink;
    sink.Reserve(page.size());
    Unlink(Bytes(page), sink, options);
    return sink.bytes();
}

}  // namespace citation
