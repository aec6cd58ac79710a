// The world's scheduler of timed sequences.
#include <algorithm>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

SequenceHandle World::StartSequence(Component& owner, Sequence sequence) {
    if (!sequence) return {};
    if (!owner.gameObject().ActiveInHierarchy()) {
        Log::Warning("A sequence couldn't be started because the object '" +
                     owner.gameObject().name + "' is inactive");
        return {};
    }
    auto rec = std::make_unique<SequenceRecord>();
    SequenceRecord* raw = rec.get();
    raw->id = nextSequenceId_++;
    raw->owner = &owner;
    raw->root = sequence.Release();
    raw->root.promise().record = raw;
    raw->leaf = raw->root;
    sequences_.push_back(std::move(rec));
    sequenceById_[raw->id] = raw;
    ++owner.sequenceCount_;
    ResumeRecord(*raw);
    if (raw->done || raw->stopped) {
        sequencesDirty_ = true;
        if (raw->root) {
            raw->root.destroy();
            raw->root = {};
        }
        return {};
    }
    return {raw->id};
}

void World::ResumeRecord(SequenceRecord& rec) {
    rec.running = true;
    rec.kind = WaitKind::None;
    rec.condition = nullptr;
    rec.custom = nullptr;
    rec.leaf.resume();
    rec.running = false;
    if (rec.done || rec.stopped) sequencesDirty_ = true;
}

void World::StopSequence(SequenceHandle handle) {
    auto it = sequenceById_.find(handle.id);
    if (it == sequenceById_.end()) return;
    SequenceRecord& rec = *it->second;
    if (rec.stopped || rec.done) return;
    rec.stopped = true;
    sequencesDirty_ = true;
    // A sequence stopping itself is destroyed once its current step returns.
    if (!rec.running && rec.root) {
        rec.root.destroy();
        rec.root = {};
    }
}

bool World::IsRunning(SequenceHandle handle) const {
    auto it = sequenceById_.find(handle.id);
    return it != sequenceById_.end() && !it->second->stopped && !it->second->done;
}

void World::StopSequencesOf(const Component& owner) {
    if (owner.sequenceCount_ == 0) return;
    for (auto& rec : sequences_)
        if (!rec->stopped && !rec->done && rec->owner.Get() == &owner) StopSequence({rec->id});
}

size_t World::RunningSequenceCount() const {
    size_t n = 0;
    for (auto& rec : sequences_) n += !rec->stopped && !rec->done;
    return n;
}

void World::ResumeSequences(bool endOfFrame) {
    const int frame = time.frameCount;
    const size_t count = sequences_.size();  // those started meanwhile wait their turn
    for (size_t i = 0; i < count; ++i) {
        SequenceRecord& rec = *sequences_[i];
        if (rec.stopped || rec.done || rec.running) continue;
        if (!rec.owner) {
            StopSequence({rec.id});
            continue;
        }
        bool ready = false;
        if (endOfFrame) {
            ready = rec.kind == WaitKind::EndOfFrame;
        } else {
            switch (rec.kind) {
                case WaitKind::Frames:
                    ready = frame >= rec.readyFrame;
                    break;
                case WaitKind::Seconds:
                    ready = frame > rec.startFrame && time.time + 1e-7 >= rec.readyTime;
                    break;
                case WaitKind::SecondsRealtime:
                    ready = frame > rec.startFrame && time.unscaledTime + 1e-7 >= rec.readyTime;
                    break;
                case WaitKind::Until:
                    ready = frame > rec.startFrame && rec.condition();
                    break;
                case WaitKind::Custom:
                    ready = frame > rec.startFrame && !rec.custom->KeepWaiting();
                    break;
                case WaitKind::EndOfFrame:
                    // Started after this frame's end pass: it takes the next one.
                    break;
                case WaitKind::None:
                    break;
            }
        }
        if (ready && !rec.stopped) ResumeRecord(rec);
    }
}

void World::FreeFinishedSequences() {
    if (!sequencesDirty_) return;
    sequencesDirty_ = false;
    std::erase_if(sequences_, [&](std::unique_ptr<SequenceRecord>& rec) {
        if (rec->running || (!rec->stopped && !rec->done)) return false;
        if (rec->root) rec->root.destroy();
        if (Component* owner = rec->owner.Get()) --owner->sequenceCount_;
        sequenceById_.erase(rec->id);
        return true;
    });
}

}  // namespace engine
