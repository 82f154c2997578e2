# SPDX-License-Identifier: MIT
"""A speech server for Orca that says nothing aloud. With speech enabled Orca speaks everything a
player would hear, flat review and where-am-I included, and writes each utterance to its debug
file; this server takes the words and drops them, so a test needs no speech synthesiser and
makes no sound. Orca finds it by its module name, the setting speechServerFactory."""

from orca import speechserver


class SpeechServer(speechserver.SpeechServer):
    _server = None

    @staticmethod
    def getFactoryName():
        return "Silent"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server

    @staticmethod
    def shutdownActiveServers():
        SpeechServer._server = None

    def getInfo(self):
        return ["Silent", "silent"]

    def getVoiceFamilies(self):
        return []
