#pragma once
// The publisher's app lists. The Java part's installed-app list starts the
// three list requests; the requests themselves come with the cross-promotion
// panels.
class AppManager {
 public:
  static AppManager* getInstance();
  virtual ~AppManager() = default;

  // The new-apps, hot-apps and exit-dialog lists.
  void addXinAppHttp();
  void addHuoBaoAppHttp();
  void addTuiChuAppHttp();

 private:
  AppManager() = default;
};
