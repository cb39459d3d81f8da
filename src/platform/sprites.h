// Sprite sheets: a picture cut into numbered frames, sprite sets over runs of
// those frames, and sprites that play named sequences of their set.
//
// Sprites are images whose picture is one frame of their sheet; they advance
// by engine time (runtime.h), so a sequence of 1000 ms over three frames shows
// each frame for ten engine frames, in a window and headless alike.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"

namespace platform {

// One frame: its rectangle in the sheet's picture, in pixels from the top left.
struct SheetFrame {
    std::string name;
    long long x = 0, y = 0, width = 0, height = 0;
};

class SpriteSheet {
public:
    // The picture `file` in `dir` cut into `frames`, numbered from 1 in list order.
    // nullptr when the picture does not load, the list is empty, or a frame is
    // empty or reaches outside the picture. Frames are drawn upright as stored.
    static std::shared_ptr<SpriteSheet> create(const std::string& file, BaseDir dir, std::vector<SheetFrame> frames);

    int frameCount() const { return static_cast<int>(frames_.size()); }
    // Frame 1 to frameCount(); nullptr outside.
    const SheetFrame* frame(int number) const;
    int pictureWidth() const { return width_; }
    int pictureHeight() const { return height_; }

    // Lets go of the picture. Sprites made before keep showing what they show;
    // no new sprite set can be made from a disposed sheet.
    void dispose();
    bool isDisposed() const { return texture_ == nullptr; }
    std::shared_ptr<Texture> texture() const { return texture_; }

private:
    SpriteSheet() = default;
    std::shared_ptr<Texture> texture_;
    std::vector<SheetFrame> frames_;
    int width_ = 0, height_ = 0;
};

// A named run of a set's frames: first frame (from 1 within the set), frame
// count, milliseconds for one pass, and passes (0: without end).
struct SpriteSequence {
    std::string name;
    int start = 1;
    int count = 1;
    double timeMs = 1000;
    int loops = 0;
};

class SpriteSet {
public:
    // Frames start .. start + count - 1 of the sheet, cut back to the sheet's
    // frames. nullptr for no sheet, a disposed sheet or an empty run.
    static std::shared_ptr<SpriteSet> create(std::shared_ptr<SpriteSheet> sheet, int start, int count);

    // Adds (or replaces) a sequence. It is kept inside the set: the first frame
    // is moved into 1 .. frameCount() and the count cut to the frames left from
    // there (at least one), so a sequence past the end plays what the set has.
    void addSequence(const std::string& name, int start, int count, double timeMs, int loops);
    const SpriteSequence* sequence(const std::string& name) const;
    const std::map<std::string, SpriteSequence>& sequences() const { return sequences_; }

    int firstFrame() const { return first_; }  // within the sheet
    int frameCount() const { return count_; }
    const std::shared_ptr<SpriteSheet>& sheet() const { return sheet_; }

private:
    SpriteSet() = default;
    std::shared_ptr<SpriteSheet> sheet_;
    int first_ = 1, count_ = 0;
    std::map<std::string, SpriteSequence> sequences_;
};

class Sprite : public Image {
public:
    // A sprite showing the set's first frame, stopped, its centre at (0, 0).
    // nullptr parent puts it on top of the stage; nullptr for no set.
    static std::shared_ptr<Sprite> create(Group* parent, std::shared_ptr<SpriteSet> set);
    ~Sprite() override;
    const char* kind() const override { return "sprite"; }

    // Makes the sequence current at its first frame, stopped. An unknown name
    // changes nothing and gives false.
    bool prepare(const std::string& name);
    // Plays the current sequence on from where it stands; one that ran to its
    // end starts again. Without a current sequence nothing happens.
    void play();
    void pause();
    bool isPlaying() const { return playing_; }

    const std::string& sequence() const { return sequence_; }  // "" before any prepare
    int currentFrame() const { return frame_; }                 // within the set, from 1
    int sheetFrame() const { return set_->firstFrame() + frame_ - 1; }
    const SpriteSet& set() const { return *set_; }

protected:
    explicit Sprite(std::shared_ptr<SpriteSet> set);
    void onRemoved() override;

private:
    void showFrame(int frameInSet);
    void advance(double now);
    void stopListening();

    std::shared_ptr<SpriteSet> set_;
    std::string sequence_;
    int frame_ = 1;
    bool playing_ = false;
    double elapsed_ = 0;  // ms into the current sequence
    double startedAt_ = 0;
    ListenerId frameListener_ = 0;
};

// The size of a picture file, decoded afresh (nothing is cached); nothing when
// the file is missing or is not a picture.
struct PictureSize {
    int width = 0, height = 0;
};
std::optional<PictureSize> pictureSize(const std::string& path);

}  // namespace platform
