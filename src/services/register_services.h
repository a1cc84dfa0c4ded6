#pragma once
// Registers AdsManager, FirebaseAnalyticsManager, LeaderBoardScript and FacebookManager with
// every field (so scripts can dump them) and the operations buttons may bind.
namespace tt {
class Registry;
}

void registerServicesComponents(tt::Registry& r);
