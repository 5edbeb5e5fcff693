import sys

def run(value):
    sys.modules["__main__"].__dict__["ran"] = "b:" + str(value)

def fail():
    raise RuntimeError("plugin failed")
