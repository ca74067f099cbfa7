/*
 * Turns the lifecycle calls a behaviour receives into text lines, so a test can compare the order
 * of calls with an expected list. Each override passes a word to one private writer, which appends
 * the label, a colon and that word to the journal. Several recorders may share one journal, which
 * then shows how their calls interleave.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

// Shared by the engine tests: a behaviour that writes every lifecycle call it gets into a list.
struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& line) { lines.push_back(line); }
    void Clear() { lines.clear(); }
};

class Recorder : public engine::Behaviour {
public:
    // Only the journal's address is kept, so the journal must outlive the recorder.
    Recorder(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

    std::function<void()> onUpdate;
    std::function<void()> onAwake;

protected:
    void Awake() override {
        Write("Awake");
        // Runs after the line is written, so lines caused by the hook follow this Awake.
        if (onAwake) onAwake();
    }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override {
        Write("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Write(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Write("Quit"); }
    void OnTransformParentChanged() override { Write("ParentChanged"); }
    void OnTransformChildrenChanged() override { Write("ChildrenChanged"); }

private:
    void Write(const char* what) { journal_->Add(label_ + ":" + what); }
    Journal* journal_;
    std::string label_;
};
