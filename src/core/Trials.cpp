#include "core/Trials.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/Calculate.h"
#include "core/Component.h"
#include "core/EafCache.h"
#include "core/Equations.h"
#include "core/Estimate.h"
#include "core/Hooks.h"
#include "core/InheritedSettings.h"
#include "core/MonteCarlo.h"
#include "core/Sampling.h"
#include "core/SizeTotal.h"

namespace core {

namespace {

int threadSetting = 0;

// Drawn inputs held in memory at once, in doubles, for a batch of trials.
// Small batches keep the workers busy from the first draws on; several
// buffers let the drawing run ahead of them.
constexpr size_t kBatchInputBudget = size_t{1} << 18;
constexpr int kBatchTrialsMax = 256;
constexpr size_t kBatchBuffers = 4;
// A trial not run, or one whose pass threw.
constexpr uint8_t kNotRun = 0xFE;
constexpr uint8_t kThrew = 0xFF;

// True when a draw sets nothing but the drawn inputs: no component is sized
// by size drivers, whose other cells a draw sets to 0.
bool OnlyDrawnInputs() {
  for (ComponentRecord* c : PreOrder(curest->topcomponent)) {
    if (c->sizedriversizing) return false;
  }
  return true;
}

// The draws of trials 2.. straight into the drawn inputs: after the first
// trial's draw has set every other size input to 0, nothing else changes.
class SequentialDraws {
 public:
  SequentialDraws() : prepared_(OnlyDrawnInputs()) {
    if (!prepared_) return;
    inputs_ = DrawnInputs();
    draws_ = PrepareDraws(inputs_);
  }

  void Draw(int trial) {
    if (!prepared_ || trial == 1) {
      DrawTrialInputs();
      return;
    }
    bool changed = false;
    for (size_t k = 0; k < inputs_.size(); ++k) {
      const double value = core::Draw(draws_[k]);
      changed |= !(*inputs_[k].field == value);
      *inputs_[k].field = value;
    }
    if (changed) SizeInputsChanged();
  }

 private:
  bool prepared_ = false;
  std::vector<DrawnInput> inputs_;
  std::vector<PreparedDraw> draws_;
};

// The trials one after the other on the estimate itself.
void SequentialTrials(int n, bool& failed) {
  SequentialDraws draws;
  for (int i = 1; i <= n && !failed; ++i) {
    draws.Draw(i);
    CalculationPass(true, failed);
    if (!failed) RecordTrial(i);
  }
}

// A copy of the estimate and its tree that a worker's passes write.
class WorkingCopy {
 public:
  // Copies the estimate and makes the copy this thread's current estimate,
  // with its walk lists.
  explicit WorkingCopy(const EstimateRecord& source) : estimate_(CopyEstimateRecord(source)) {
    // One block in pre-order, reserved whole so that no record moves: the
    // walks of a pass go through it nearly in address order.
    size_t count = 0;
    for ([[maybe_unused]] ComponentRecord* c : PreOrder(source.topcomponent)) ++count;
    components_.reserve(count);
    AdviseHugePages(components_.data(), count * sizeof(ComponentRecord));
    // Each record's copy, found by the record's address.
    using Pair = std::pair<const ComponentRecord*, ComponentRecord*>;
    std::vector<Pair> copyOf;
    copyOf.reserve(count);
    for (ComponentRecord* c : PreOrder(source.topcomponent)) {
      components_.push_back(*c);
      copyOf.emplace_back(c, &components_.back());
    }
    const auto byAddress = [](const Pair& a, const Pair& b) { return std::less<>()(a.first, b.first); };
    std::sort(copyOf.begin(), copyOf.end(), byAddress);
    auto mapped = [&](const ComponentRecord* c) -> ComponentRecord* {
      const auto it = std::lower_bound(copyOf.begin(), copyOf.end(), Pair{c, nullptr}, byAddress);
      return it != copyOf.end() && it->first == c ? it->second : nullptr;
    };
    for (ComponentRecord& c : components_) {
      c.parent = mapped(c.parent);
      c.firstchild = mapped(c.firstchild);
      c.nextsibling = mapped(c.nextsibling);
      c.prevsibling = mapped(c.prevsibling);
      c.lastchild = mapped(c.lastchild);
    }
    estimate_->topcomponent = mapped(source.topcomponent);
    estimate_->curcomponent = mapped(source.curcomponent);
    estimate_->next = nullptr;
    curest = estimate_.get();
    FillWalkLists();
    inputs_ = DrawnInputs();
  }

  // Sets the drawn inputs of one trial.
  void SetInputs(const double* values) {
    for (size_t k = 0; k < inputs_.size(); ++k) *inputs_[k].field = values[k];
  }

 private:
  void FillWalkLists() {
    size_t n = 0;
    for (ComponentRecord* c : PreOrder(estimate_->topcomponent)) {
      if (n < kWalkListSlots) PreOrderList[++n] = c;
    }
    PreOrderList[n + 1] = nullptr;
    n = 0;
    for (ComponentRecord* c : PostOrder(estimate_->topcomponent)) {
      if (n < kWalkListSlots) PostOrderList[++n] = c;
    }
    PostOrderList[n + 1] = nullptr;
  }

  std::unique_ptr<EstimateRecord> estimate_;
  std::vector<ComponentRecord> components_;
  std::vector<DrawnInput> inputs_;
};

// The drawn inputs of trials first..first+count-1, one row of `width` each.
struct Batch {
  int first = 0;
  int count = 0;
  std::vector<double> inputs;
  int pending = 0;  // trials handed out and not finished
};

// Part of a batch for one worker to run.
struct Job {
  Batch* batch = nullptr;
  int from = 0;  // row in the batch
  int count = 0;
};

// The parallel run: the calling thread draws, the workers compute.
class ParallelTrials {
 public:
  ParallelTrials(int trials, int threads)
      : estimate_(*curest), inherited_(ActiveInheritedSettings()), trials_(trials), threads_(threads),
        state_(static_cast<size_t>(trials) + 1, kNotRun), seedAfter_(static_cast<size_t>(trials) + 1, 0) {}
  // A draw that threw (memory ran short) leaves no worker running.
  ~ParallelTrials() {
    if (!workers_.empty()) Finish();
  }
  ParallelTrials(const ParallelTrials&) = delete;
  ParallelTrials& operator=(const ParallelTrials&) = delete;

  // The first failed trial (0 when none), after every trial was run or the
  // run stopped at a failure; -1 when the workers could not be started. The
  // estimate's tree keeps the inputs of trial 1: the later trials are drawn
  // straight from its distributions, in the order DrawTrialInputs draws them.
  int Run() {
    seedAfter_[0] = RandomSeed();
    DrawTrialInputs();  // trial 1: the working copies start from its inputs
    seedAfter_[1] = RandomSeed();
    inputs_ = DrawnInputs();
    draws_ = PrepareDraws(inputs_);
    width_ = inputs_.size();
    batchTrials_ = static_cast<int>(std::clamp<size_t>(kBatchInputBudget / std::max<size_t>(width_, 1), 1,
                                                       kBatchTrialsMax));
    if (!StartWorkers()) return -1;
    DrawAndHandOut();
    Finish();
    for (int i = 1; i <= trials_; ++i) {
      if (state_[static_cast<size_t>(i)] != kCalcOk) return i;
    }
    return 0;
  }

  // The generator as it stood after trial i's draws.
  uint32_t SeedAfter(int i) const { return seedAfter_[static_cast<size_t>(i)]; }

 private:
  bool StartWorkers() {
    std::latch copied(threads_);
    try {
      for (int t = 0; t < threads_; ++t) {
        workers_.emplace_back([this, &copied] { Work(copied); });
      }
    } catch (const std::system_error&) {
      copied.count_down(threads_ - static_cast<int>(workers_.size()));
    }
    copied.wait();
    if (ready_ == threads_) return true;
    Finish();
    return false;
  }

  void Work(std::latch& copied) {
    std::unique_ptr<WorkingCopy> copy;
    try {
      copy = std::make_unique<WorkingCopy>(estimate_);
    } catch (...) {
      copy.reset();
    }
    {
      const std::lock_guard lock(mutex_);
      if (copy != nullptr) ++ready_;
    }
    copied.count_down();
    if (copy == nullptr) return;
    // The copy lists its tree in the estimate's order: the rows of resolved
    // settings the calculating thread made serve it unchanged.
    const InheritedSettingsScope inherited(inherited_);
    const PassTreeHold layout;
    const EafCacheScope eafCache;
    for (Job job; TakeJob(job);) {
      for (int row = job.from; row < job.from + job.count; ++row) RunTrial(*copy, *job.batch, row);
      const std::lock_guard lock(mutex_);
      job.batch->pending -= job.count;
      if (job.batch->pending == 0) done_.notify_all();
    }
  }

  bool TakeJob(Job& job) {
    std::unique_lock lock(mutex_);
    work_.wait(lock, [&] { return quit_ || !jobs_.empty(); });
    if (jobs_.empty()) return false;
    job = jobs_.front();
    jobs_.pop_front();
    return true;
  }

  void RunTrial(WorkingCopy& copy, const Batch& batch, int row) {
    const int trial = batch.first + row;
    uint8_t& state = state_[static_cast<size_t>(trial)];
    copy.SetInputs(batch.inputs.data() + static_cast<size_t>(row) * width_);
    try {
      state = RunCalculationPass();
      if (state == kCalcOk) RecordTrialInto(estimate_, trial);
    } catch (...) {
      // Run again on the calling thread, the trial throws there as it always has.
      state = kThrew;
    }
  }

  // Draws batch after batch while the workers run the one before; stops
  // drawing once a finished batch holds a failed trial.
  void DrawAndHandOut() {
    int next = 1;
    for (size_t b = 0; next <= trials_; ++b) {
      Batch& batch = batches_[b % batches_.size()];
      WaitFor(batch);
      if (AnyFailed(batch)) return;
      Draw(batch, next, std::min(batchTrials_, trials_ - next + 1));
      HandOut(batch);
      next += batch.count;
    }
  }

  void Draw(Batch& batch, int first, int count) {
    batch.first = first;
    batch.count = count;
    batch.inputs.resize(static_cast<size_t>(count) * width_);
    for (int row = 0; row < count; ++row) {
      const int trial = first + row;
      double* to = batch.inputs.data() + static_cast<size_t>(row) * width_;
      for (size_t k = 0; k < width_; ++k) {
        to[k] = trial > 1 ? core::Draw(draws_[k]) : *inputs_[k].field;
      }
      seedAfter_[static_cast<size_t>(trial)] = RandomSeed();
    }
  }

  void HandOut(Batch& batch) {
    const int chunk = std::max(1, batch.count / (threads_ * 8));
    const std::lock_guard lock(mutex_);
    batch.pending = batch.count;
    for (int from = 0; from < batch.count; from += chunk) {
      jobs_.push_back({&batch, from, std::min(chunk, batch.count - from)});
    }
    work_.notify_all();
  }

  void WaitFor(const Batch& batch) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return batch.pending == 0; });
  }

  bool AnyFailed(const Batch& batch) const {
    for (int i = batch.first; i < batch.first + batch.count; ++i) {
      if (state_[static_cast<size_t>(i)] != kCalcOk) return true;
    }
    return false;
  }

  void Finish() {
    for (const Batch& batch : batches_) WaitFor(batch);
    {
      const std::lock_guard lock(mutex_);
      quit_ = true;
    }
    work_.notify_all();
    for (std::thread& t : workers_) t.join();
    workers_.clear();
  }

  EstimateRecord& estimate_;
  const InheritedSettingsTable* inherited_;
  const int trials_;
  const int threads_;
  std::vector<uint8_t> state_;      // [trial]
  std::vector<uint32_t> seedAfter_;  // [trial]; [0] before the first draw
  std::vector<DrawnInput> inputs_;   // the estimate's own drawn inputs
  std::vector<PreparedDraw> draws_;  // their distributions, ready to draw
  size_t width_ = 0;
  int batchTrials_ = 1;
  std::array<Batch, kBatchBuffers> batches_;
  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  std::deque<Job> jobs_;
  std::vector<std::thread> workers_;
  int ready_ = 0;
  bool quit_ = false;
};

// Trial i drawn and run again on the estimate itself.
void RunAgain(const ParallelTrials& run, int i, bool& failed) {
  SetRandomSeed(run.SeedAfter(i - 1));
  DrawTrialInputs();
  CalculationPass(true, failed);
  if (!failed) RecordTrial(i);
}

void ParallelRun(int n, int threads, bool& failed) {
  const bool status = ShouldShowCalculationStatus();
  if (status) ShowCalculationStatus();
  ParallelTrials run(n, threads);
  const int firstFailed = run.Run();
  if (status) hooks().ClearStatus();
  if (firstFailed < 0) {
    // No workers: the sequential run from the first draw.
    SetRandomSeed(run.SeedAfter(0));
    SequentialTrials(n, failed);
    return;
  }
  // The last trial run again on the estimate itself, so that its outcome,
  // message and the state of the estimate and its tree are the sequential
  // run's. A failed trial needs a successful pass before it, as it had there:
  // a failing pass stops before it has written all a pass writes.
  if (firstFailed == 0) {
    RunAgain(run, n, failed);
    return;
  }
  if (firstFailed > 1) RunAgain(run, firstFailed - 1, failed);
  if (!failed) RunAgain(run, firstFailed, failed);
}

}  // namespace

void SetCalculationThreads(int count) { threadSetting = std::max(count, 0); }

int CalculationThreads() {
  if (threadSetting > 0) return threadSetting;
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void RunTrials(int n, bool& failed) {
  const int threads = std::min(CalculationThreads(), n);
  if (threads <= 1) {
    SequentialTrials(n, failed);
  } else {
    ParallelRun(n, threads, failed);
  }
}

}  // namespace core
