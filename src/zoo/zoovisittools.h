// What a visitor does in another player's zoo besides looking: the tip jar
// (one tip a visit, at most 40 a day), the wage sign with its task dialog
// (pick up trash and clean an animal, then 100 coins; at most 40 wages a day)
// and the rating average shown on the rating bar.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"

namespace zoo {

// A touch on the jar or the sign is a tap when it ends less than 15 points
// from where it began on both axes.
inline constexpr double kVisitTapLimit = 15;
inline constexpr long long kWageCoins = 100;

// Most tips and most wages a visitor gives or earns in a day.
inline constexpr int kMostTipsADay = 40;
inline constexpr int kMostWagesADay = 40;

struct ZooScreen;

// Whether a "sendtip.php" reply says the backend took the tip.
bool tipTaken(const std::string& body);

// A wage task's checkmark in a visited zoo.
struct WageCheckmark {
    platform::ObjectPtr mark;
    int count = 0;
    int goal = 0;
};

// The visitor tools part of the zoo screen: the tip jar and the wage sign of
// the visited zoo's header, the wage task dialog with its two tasks (pick up
// trash, clean an animal) and the rating average shown on the rating bar.
class VisitTools {
public:
    // The wage tasks, in the dialog's order.
    enum Task : std::size_t { kTrashTask = 0, kCleanTask = 1 };

    explicit VisitTools(ZooScreen& screen) : s_(screen) {}
    VisitTools(const VisitTools&) = delete;
    VisitTools& operator=(const VisitTools&) = delete;

    // The header's jar and sign; they take taps from now on.
    void attach(platform::ObjectPtr jar, platform::ObjectPtr sign);
    const platform::ObjectPtr& jar() const { return tipZoo_; }
    const platform::ObjectPtr& sign() const { return wageZoo_; }

    // A tap on the jar sends one tip (at most 40 a day). Only a reply whose
    // `result` is true gives it: today's tip count goes up, the quest event
    // "send*tip" is reported, the tipper earns 1 point and the jar flies off
    // for good. Any other reply, or none, leaves the jar and today's count as
    // they were, and the jar can be tapped again.
    bool tapJar(platform::TouchEvent& event);
    // A tip was sent and its reply is awaited.
    bool tipPending() const { return tipPending_; }

    // A tap on the sign opens the wage dialog (built once per visit, hidden
    // between uses); after 40 wages today an alert says so.
    bool tapSign(platform::TouchEvent& event);
    void initWageDialog();
    const platform::ObjectPtr& wageDialog() const { return displayObjectDlg_; }
    const std::vector<WageCheckmark>& tasks() const { return wageCheckmarks_; }
    // One more of a task done once the dialog was made: the wage of 100
    // coins is paid as soon as both are done, once a visit.
    void countTask(Task task);
    bool wageCollected() const { return wageCollected_; }

    // The visited zoo's ratings so far, then each rating given: the bar shows
    // the average rounded up (0 to 5 stars); a sum that would overflow stays.
    void startRatings(long long count, long long sum);
    void addRate(long long rate, long long count);
    long long ratesCount() const { return zooRatesCount_; }
    long long ratesSum() const { return zooRatesSum_; }

    // The visitor's clean tab on the first animal, and that animal's store picture.
    std::shared_ptr<platform::Image> socialCleanTab;
    std::string socialcleananimalname;
    // What a rating given on the rating bar does (set by the build for a visitor).
    std::function<void(int rate)> afterRatingZoo;

private:
    void payWage();
    void showWageDialog();
    void closeWageDialog(platform::TouchEvent& event);
    bool taken(platform::TouchEvent& event);
    void sendTip();
    void tipAnswered(const std::weak_ptr<platform::DisplayObject>& sentFrom, const std::string& body);
    void flyOff(const platform::ObjectPtr& jar);

    ZooScreen& s_;
    platform::ObjectPtr wageZoo_, tipZoo_;
    bool tipPending_ = false;
    platform::ObjectPtr displayObjectDlg_;
    std::vector<WageCheckmark> wageCheckmarks_;
    platform::ObjectPtr wageClose_;
    bool wageCollected_ = false;
    platform::ObjectPtr wageCollectedText_, wageCollectedYay_;
    long long zooRatesCount_ = 0, zooRatesSum_ = 0;
};

}  // namespace zoo
