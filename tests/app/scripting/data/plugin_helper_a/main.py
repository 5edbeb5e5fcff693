import sys

import helper

def run():
    sys.modules["__main__"].__dict__["ran"] = helper.VALUE
