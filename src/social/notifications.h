// The reminder dialogs: one dialog of each kind at a time, drawn over the
// whole screen. The zoo screen decides when a reminder is due; this module
// shows it and hands back the player's answer ("ok", "later", "yes", "no").
#pragma once

#include <functional>
#include <string>

#include "ui/dialog.h"

namespace social::notifications {

using Answer = std::function<void(const std::string& answer)>;

// Empties every slot (called once while the core loads).
void create();

void notifyPendingZooKeepersRequest(Answer callback);
void notifySendGifts(Answer callback);
void notifySendTips(Answer callback);
// Draws 1 to 3 bonus zoo bucks (kept through setBonusBucks) and shows them.
void notifyDailyBonus(Answer callback);
// "yes" means the player wants vibration off; the module changes no setting.
void notifyVibration(Answer callback);
// OK opens the store page of the flavour; Later only closes.
void notifyNewVersionAvailable();

enum class Kind { ZooKeepers, Gifts, Tips, DailyBonus, Vibration, AppVersion };
// The dialog shown for a kind, or null.
ui::dialog::DialogBoxPtr shown(Kind kind);

void reset();

}  // namespace social::notifications
