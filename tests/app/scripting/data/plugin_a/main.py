import sys

def run(value):
    sys.modules["__main__"].__dict__["ran"] = "a:" + str(value)
