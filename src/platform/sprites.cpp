/*
 * Cuts one texture into checked frame rectangles and shows them one at a time as a moving image. A
 * sheet holds the texture and rectangles, a set numbers a run of them from 1, and a sprite plays
 * named sequences of its set. prepare picks the sequence, play registers a frame listener, and
 * each engine frame then goes through advance to showFrame. The position is kept as time, so a
 * late frame skips pictures instead of slowing the sequence.
 */
#include "platform/sprites.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/files.h"
#include "platform/render_internal.h"
#include "platform/runtime.h"

namespace platform {

// ---- SpriteSheet ----

std::shared_ptr<SpriteSheet> SpriteSheet::create(const std::string& file, BaseDir dir, std::vector<SheetFrame> frames) {
    if (frames.empty()) return nullptr;
    auto tex = loadTexture(file, dir);
    if (!tex || !tex->hasPixels()) return nullptr;
    for (const SheetFrame& f : frames) {
        // Every frame must be a real rectangle inside the picture.
        if (f.x < 0 || f.y < 0 || f.width <= 0 || f.height <= 0) return nullptr;
        if (f.width > tex->width || f.height > tex->height) return nullptr;
        // Subtracting avoids overflow for a huge x, and the size test before it keeps the
        // difference from going negative. In a picture 100 wide, a frame 40 wide may start at 60
        // at most.
        if (f.x > tex->width - f.width || f.y > tex->height - f.height) return nullptr;
    }
    std::shared_ptr<SpriteSheet> s(new SpriteSheet());
    s->texture_ = std::move(tex);
    s->width_ = s->texture_->width;
    s->height_ = s->texture_->height;
    s->frames_ = std::move(frames);
    return s;
}

const SheetFrame* SpriteSheet::frame(int number) const {
    if (number < 1 || number > frameCount()) return nullptr;
    return &frames_[static_cast<std::size_t>(number - 1)];
}

void SpriteSheet::dispose() { texture_.reset(); }

// ---- SpriteSet ----

std::shared_ptr<SpriteSet> SpriteSet::create(std::shared_ptr<SpriteSheet> sheet, int start, int count) {
    if (!sheet || sheet->isDisposed()) return nullptr;
    int n = sheet->frameCount();
    start = std::max(start, 1);
    if (start > n || count < 1) return nullptr;
    // With 10 frames in the sheet, start 8 and count 5 leave 10 - 8 + 1 = 3 frames. The result is
    // at least 1, which the clamps in addSequence and showFrame rely on.
    count = std::min(count, n - start + 1);
    std::shared_ptr<SpriteSet> set(new SpriteSet());
    set->sheet_ = std::move(sheet);
    set->first_ = start;
    set->count_ = count;
    return set;
}

void SpriteSet::addSequence(const std::string& name, int start, int count, double timeMs, int loops) {
    SpriteSequence seq;
    seq.name = name;
    seq.start = std::clamp(start, 1, count_);
    // In a set of 6 frames, start 5 and count 4 become start 5 and count 2. The count is at least
    // 1, so play and advance can divide by it.
    seq.count = std::clamp(count, 1, count_ - seq.start + 1);
    seq.timeMs = timeMs;
    seq.loops = std::max(loops, 0);
    sequences_[name] = seq;
}

const SpriteSequence* SpriteSet::sequence(const std::string& name) const {
    auto it = sequences_.find(name);
    return it == sequences_.end() ? nullptr : &it->second;
}

// ---- Sprite ----

std::shared_ptr<Sprite> Sprite::create(Group* parent, std::shared_ptr<SpriteSet> set) {
    if (!set) return nullptr;
    std::shared_ptr<Sprite> s(new Sprite(std::move(set)));
    (parent ? *parent : stage()).insert(s);
    return s;
}

Sprite::Sprite(std::shared_ptr<SpriteSet> set) : set_(std::move(set)) { showFrame(1); }

Sprite::~Sprite() { stopListening(); }

void Sprite::showFrame(int frameInSet) {
    // Stored first because sheetFrame() computes from frame_: in a set starting at sheet frame 5,
    // frame 3 is sheet frame 7.
    frame_ = std::clamp(frameInSet, 1, set_->frameCount());
    const SheetFrame* f = set_->sheet()->frame(sheetFrame());
    if (!f) return;
    Bounds src{static_cast<double>(f->x), static_cast<double>(f->y), static_cast<double>(f->x + f->width),
               static_cast<double>(f->y + f->height)};
    // A disposed sheet keeps the picture the sprite already shows.
    auto tex = set_->sheet()->texture();
    setTexture(tex ? tex : texture(), src, static_cast<double>(f->width), static_cast<double>(f->height));
}

bool Sprite::prepare(const std::string& name) {
    const SpriteSequence* seq = set_->sequence(name);
    if (!seq) return false;
    // Pausing comes first: it may write the old sequence's time into elapsed_, which is then
    // cleared.
    pause();
    sequence_ = name;
    elapsed_ = 0;
    showFrame(seq->start);
    return true;
}

void Sprite::play() {
    const SpriteSequence* seq = set_->sequence(sequence_);
    if (!seq || playing_ || isRemoved()) return;
    double per = seq->timeMs > 0 ? seq->timeMs / seq->count : kFrameMs;
    if (seq->loops > 0 && elapsed_ >= per * seq->count * seq->loops - 1e-6) elapsed_ = 0;  // ran to its end
    // Back-dating the start makes advance go on from the saved time: paused at 400 ms and resumed
    // at 5000, it starts at 4600. playing_ must be set before advance is called below, or that
    // call returns at once.
    startedAt_ = engineTime() - elapsed_;
    playing_ = true;
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    frameListener_ = addFrameListener(
        [weak](const FrameEvent& ev) {
            if (auto self = weak.lock()) static_cast<Sprite&>(*self).advance(ev.time);
        },
        shared_from_this());
    advance(engineTime());
}

void Sprite::pause() {
    if (!playing_) return;
    elapsed_ = engineTime() - startedAt_;
    playing_ = false;
    stopListening();
}

void Sprite::advance(double now) {
    const SpriteSequence* seq = set_->sequence(sequence_);
    if (!seq || !playing_) return;
    elapsed_ = now - startedAt_;
    double per = seq->timeMs > 0 ? seq->timeMs / seq->count : kFrameMs;
    // A little slack so that a pass of 1000 ms over three frames turns at exactly 10 engine frames.
    auto step = static_cast<long long>(std::floor(elapsed_ / per + 1e-6));
    // Three frames with two loops end at step 6, and the last frame stays up. elapsed_ keeps the
    // time reached, which is how play knows to start over. The product is taken in long long so
    // that large loop counts do not overflow.
    if (seq->loops > 0 && step >= static_cast<long long>(seq->loops) * seq->count) {
        showFrame(seq->start + seq->count - 1);
        playing_ = false;
        stopListening();
        return;
    }
    showFrame(seq->start + static_cast<int>(step % seq->count));
}

void Sprite::stopListening() {
    if (frameListener_) removeFrameListener(frameListener_);
    frameListener_ = 0;
}

void Sprite::onRemoved() {
    Image::onRemoved();
    if (playing_) elapsed_ = engineTime() - startedAt_;
    playing_ = false;
    stopListening();
}

// ---- pictures ----

std::optional<PictureSize> pictureSize(const std::string& path) {
    if (path.empty() || !files::exists(path)) return std::nullopt;
    SDL_Surface* s = loadPictureFile(path);
    if (!s) return std::nullopt;
    PictureSize size{s->w, s->h};
    SDL_FreeSurface(s);
    if (size.width <= 0 || size.height <= 0) return std::nullopt;
    return size;
}

}  // namespace platform
