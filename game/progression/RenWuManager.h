#pragma once
// The task sets. Start-up asks for a first set of tasks; the task table is not
// built yet, so there is nothing to draw.
class RenWuManager {
 public:
  static RenWuManager* getInstance();
  virtual ~RenWuManager() = default;

  // Draws a new set of tasks unless one is active (`force` draws anyway).
  virtual void addRenWu(bool force);

 private:
  RenWuManager() = default;
};
