// Jobs done on a few threads of their own while the caller goes on, each
// result taken when it is needed. Used at start-up to decode files ahead.
// Without a thread to be had, the caller does the jobs itself.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <future>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

// Runs `body` on a thread of its own; throws std::system_error when no thread
// can be had.
using ThreadStarter = std::function<std::future<void>(std::function<void()> body)>;
inline std::future<void> StartThread(std::function<void()> body) {
    return std::async(std::launch::async, std::move(body));
}

template <typename Result>
class BackgroundWork {
public:
    // job(i) for i from 0 to count - 1, in that order of starting, on at most
    // `threads` threads (fewer on a machine with fewer cores: the caller keeps one).
    // When not one thread can be started, the constructor does them all, in
    // the same order; the results are the same.
    BackgroundWork(size_t count, size_t threads, std::function<Result(size_t)> job,
                   const ThreadStarter& start = StartThread)
        : state_(std::make_shared<State>(count, std::move(job))) {
        for (size_t i = 0; i < count; ++i) futures_.push_back(state_->results[i].get_future());
        const size_t cores = std::max(2u, std::thread::hardware_concurrency());
        const size_t n = std::min({count, threads, cores - 1});
        for (size_t w = 0; w < n; ++w) {
            try {
                workers_.push_back(start([s = state_] { RunJobs(*s); }));
            } catch (const std::system_error&) {
                break;  // the threads started so far do every job
            }
        }
        if (workers_.empty()) RunJobs(*state_);
    }
    // Waits for the workers; results not taken are dropped.
    ~BackgroundWork() = default;

    size_t Count() const { return futures_.size(); }
    // The result of job i, waiting for it if need be; once per job.
    Result Take(size_t i) { return futures_[i].get(); }

private:
    struct State {
        State(size_t count, std::function<Result(size_t)> j) : results(count), job(std::move(j)) {}
        std::vector<std::promise<Result>> results;
        std::function<Result(size_t)> job;
        std::atomic<size_t> next{0};
    };
    // Takes the next job not yet started until none is left.
    static void RunJobs(State& s) {
        for (size_t i; (i = s.next++) < s.results.size();) {
            try {
                s.results[i].set_value(s.job(i));
            } catch (...) {  // handed on to whoever takes the result
                s.results[i].set_exception(std::current_exception());
            }
        }
    }
    std::shared_ptr<State> state_;
    std::vector<std::future<Result>> futures_;
    std::vector<std::future<void>> workers_;  // declared last: waited for first
};

// Batches of jobs started ahead, each under a key (such as the file it
// decodes); whoever needs a result takes it by its key. A key given more than
// once in a batch gives its results in order.
template <typename Key, typename Result>
class PreparedWork {
public:
    explicit PreparedWork(ThreadStarter start = StartThread) : start_(std::move(start)) {}
    // job(i) makes the result for keys[i]. When making the batch's work
    // throws, the exception is passed on and nothing of the batch is kept.
    void Prepare(const std::vector<Key>& keys, size_t threads, std::function<Result(size_t)> job) {
        if (keys.empty()) return;
        Batch batch;
        for (size_t i = 0; i < keys.size(); ++i) batch.jobs[keys[i]].push_back(i);
        batch.work = std::make_unique<BackgroundWork<Result>>(keys.size(), threads, std::move(job), start_);
        batches_.push_back(std::move(batch));
    }
    // The next result prepared under the key, waiting for it if need be;
    // nothing when none is left.
    std::optional<Result> Take(const Key& key) {
        for (auto batch = batches_.begin(); batch != batches_.end(); ++batch) {
            auto it = batch->jobs.find(key);
            if (it == batch->jobs.end()) continue;
            const size_t job = it->second.front();
            it->second.erase(it->second.begin());
            if (it->second.empty()) batch->jobs.erase(it);
            if (!batch->jobs.empty()) return batch->work->Take(job);
            // The batch's last result: its threads have ended once it is taken.
            std::unique_ptr<BackgroundWork<Result>> work = std::move(batch->work);
            batches_.erase(batch);
            return work->Take(job);
        }
        return std::nullopt;
    }
    // Drops every batch, waiting for their threads.
    void Clear() { batches_.clear(); }

private:
    struct Batch {
        std::map<Key, std::vector<size_t>> jobs;  // key -> jobs, in order
        std::unique_ptr<BackgroundWork<Result>> work;
    };
    ThreadStarter start_;
    std::list<Batch> batches_;
};
