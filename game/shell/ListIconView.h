#pragma once
// One entry of a ListView. The list moves the entry into the table cell that
// shows it, so its parent changes as it scrolls; it lives as long as the list
// holds it.
//
// The building operations (addBgFile, addFile, addMoreNode,
// setIconContentSize) are the kit for plain entries; an entry class may build
// itself instead. onClick is what a tap on the entry does.
#include <string>

#include "kvt/base/Geometry.h"
#include "shell/BaseView.h"

class ListIconView : public BaseView {
 public:
  static constexpr const char* kMarkName = "list_yes";
  static constexpr const char* kMarkSpin = "list_yes_1.png";
  static constexpr const char* kMarkBottom = "list_yes_2.png";

  static ListIconView* create() { return createView<ListIconView>(); }

  // A tap on the entry; `point` is where the finger was lifted.
  virtual void onClick(const kvt::Vec2& point);

  virtual int getIconNum() const { return _iconNum; }
  virtual void setIconNum(int n) { _iconNum = n; }
  virtual int getIconStyle() const { return _iconStyle; }
  virtual void setIconStyle(int s) { _iconStyle = s; }
  // The owning list; not owned (the list owns the entry).
  virtual kvt::Node* getListView() const { return _listView; }
  virtual void setListView(kvt::Node* list) { _listView = list; }
  virtual int getIsClickFlag() const { return _isClickFlag; }
  virtual void setIsClickFlag(int flag) { _isClickFlag = flag; }
  virtual const std::string& getFileName() const { return _fileName; }
  virtual void setFileName(const std::string& file) { _fileName = file; }
  virtual const std::string& getIconName() const { return _iconName; }
  virtual void setIconName(const std::string& name) { _iconName = name; }

  // A background sprite "icon_bg" that gives the entry its size.
  void addBgFile(const std::string& file);
  // The entry's picture at `scale`; the first picture of a bare entry is
  // named "icon" and sizes the entry (1.28 x the scaled picture). A locked
  // entry (RewardVideoManager's video locks) then gets its lock badge.
  void addFile(const std::string& file, float scale);
  // Two pictures side by side in a w x h entry.
  void addMoreNode(kvt::Node* node1, kvt::Node* node2, float w, float h);
  void setIconContentSize(float w, float h);
  // The selection mark: mark kind 1 turns for ever behind the entry, kind 2
  // sits under it; any other kind shows none.
  void onClickEffect(bool selected);

 protected:
  ListIconView() = default;
  friend class BaseView;

 private:
  int _iconNum = 0;
  int _iconStyle = 0;
  kvt::Node* _listView = nullptr;
  int _isClickFlag = 0;
  std::string _fileName;
  std::string _iconName;
};
